/* The working tables of Pelmora, the Amadeus sales importer, and the fixed
   row it writes into every sale it makes.

   AMADEUS holds one row per ticket document of a loaded Amadeus sales
   workbook. Its columns 2 to 38 are the workbook's columns 1 to 37 in
   their order (the importer fills them by position); then the codes the
   importer derives from the ticket number and the route, the directory ids
   it resolves them to, and the mark of a row turned into a sale. The
   dates and amounts the importer reads are typed; every other workbook
   column keeps the text of its cell. */

create generator GEN_AMADEUS_ID;

create table AMADEUS (
  IDAMADEUS         integer not null,
  TKDATE            timestamp,
  RECLOC            varchar(255),
  OFFICEIDBK        varchar(255),
  OFFICEIDTR        varchar(255),
  OFFICEIDTK        varchar(255),
  LASTNAME          varchar(255),
  FIRSTNAME         varchar(255),
  TITLE             varchar(255),
  TICKETNO          varchar(255),
  STATUS            varchar(255),
  DEPDATE           timestamp,
  TYPE              varchar(255),
  VALIDCAR          varchar(255),
  ROUTE             varchar(255),
  /* A percentage of the fare. */
  COMMISION         double precision,
  TAXES             double precision,
  FAREEQ            double precision,
  SERVICEFEEMAIN    double precision,
  SERVICEFEEVAT     varchar(255),
  TOTAL             double precision,
  REMARK1           varchar(255),
  REMARK2           varchar(255),
  REMARK3           varchar(255),
  REMARK            varchar(255),
  VOIDDATE          varchar(255),
  REFUNDDATE        timestamp,
  REISSUEDATE       varchar(255),
  HF                varchar(255),
  SIGNINBOOKING     varchar(255),
  SIGNINTICKETING   varchar(255),
  ETKTDIR           varchar(255),
  FORMATPAYMENT     varchar(255),
  FARE              varchar(255),
  INTERLINE         varchar(255),
  FLIGHTCLASS       varchar(255),
  REFUND            varchar(255),
  BALANCE           varchar(255),
  /* The city codes of the route and the parts of the ticket number. */
  CITY1             varchar(3),
  CITY2             varchar(3),
  CITY3             varchar(3),
  CITY4             varchar(3),
  CITY5             varchar(3),
  CITY6             varchar(3),
  CITY7             varchar(3),
  BSONAME           varchar(3),
  NUMBER            varchar(10),
  /* Resolved ids; 0 where the directory holds no such code. IDBSOORDER and
     IDSELL name a blank or a sale that already carries the ticket number. */
  IDPAYTYPE         integer,
  IDAIR             integer,
  IDOPER            integer,
  IDCITY1           integer,
  IDCITY2           integer,
  IDCITY3           integer,
  IDCITY4           integer,
  IDCITY5           integer,
  IDCITY6           integer,
  IDCITY7           integer,
  IDBSOORDER        integer,
  IDSELL            integer,
  /* '1' once the row has been turned into a sale (or had no ticket number). */
  IMPORT_FLAG       varchar(1),
  constraint PK_AMADEUS primary key (IDAMADEUS)
);

/* The rows still to be resolved and transferred. */
create index IX_AMADEUS_IMPORT_FLAG on AMADEUS (IMPORT_FLAG);

/* Emptied by every load of a workbook; nothing else reads or writes it. */
create table IMPORT (
  IDIMPORT          integer not null,
  constraint PK_IMPORT primary key (IDIMPORT)
);

/* The person recorded as the seller of every imported sale and as the
   holder of its blank. */
insert into PERSON (IDPERSON, PERSONNAME) values (1, 'Amadeus');
