/* The versions of the schema a database reached, one row each; the highest
   is the version it holds. The scripts write theirs last, so a database
   holding it holds everything before it; Morvel's start writes it once it
   has brought a database of an earlier version up to these scripts. A
   database without the table was made before versions were recorded.

   A program that finds a version higher than its own changes nothing of the
   schema: the database is a newer version's. A change of these scripts
   raises the version here and in mvschema::kSchemaVersion (schema/upgrade.h),
   and a changed view or trigger keeps its old text in
   schema/earlier/views_and_triggers.sql. */

create table SCHEMAVERSION (
  VERSION           integer not null,
  constraint PK_SCHEMAVERSION primary key (VERSION)
);

insert into SCHEMAVERSION (VERSION) values (1);

/* Every login's start reads it, whatever rights the office gives. */
grant select on SCHEMAVERSION to public;
