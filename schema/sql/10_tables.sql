/* Tables and generators of the Morvel database.

   Dialect 1: DATE carries a time of day; there is no TIME type and no quoted
   identifier. Money is DOUBLE PRECISION (never single precision); blank
   numbers are text, so leading zeros survive. Column order is part of the
   interface: windows and the exchange read "select *" by position, so every
   table lists its columns in the order the program inserts them.

   In dialect 1 DATE and TIMESTAMP name the same type, a date with a time
   of day; the scripts write TIMESTAMP.

   Statements end with ';'. The builder runs each statement in its own
   transaction, as isql does with AUTODDL on. */

/* Generators. A table's key generator is named after the table, with the
   exceptions the program relies on: CUPON draws from GEN_CUPON_ID into
   CUPONID, PLACE shares GEN_INKASSA_ID with INKASSA, TARIFFTYPE draws from
   GEN_TRAIFF_ID, and COUNTRY, PKP, TRAIFF, USERS, USERROLE, MENU and USERMENU
   have none. */
create generator GEN_SELL_ID;
create generator GEN_CUPON_ID;
create generator GEN_TAXES_ID;
create generator GEN_TRACE_ID;
create generator GEN_PASSENGER_ID;
create generator GEN_BSO_ID;
create generator GEN_BSOORDER_ID;
create generator GEN_BSOLOG_ID;
create generator GEN_BSOPAY_ID;
create generator GEN_INKASSA_ID;
create generator GEN_INKASSACODE_ID;
create generator GEN_OSTATOK_ID;
create generator GEN_WORKDAYS_ID;
create generator GEN_PERSENT_ID;
create generator GEN_USERLOG_ID;
create generator GEN_AIRCOMPANY_ID;
create generator GEN_TRAIFF_ID;
create generator GEN_CARRYTYPE_ID;
create generator GEN_CITY_ID;
create generator GEN_PAYTYPE_ID;
create generator GEN_OPERATIONTYPE_ID;
create generator GEN_DOCUMENTTYPE_ID;
create generator GEN_CURRENCY_ID;
create generator GEN_VALIDATOR_ID;
create generator GEN_FIRM_ID;
create generator GEN_PERSON_ID;
create generator GEN_DOGOVORTYPE_ID;
create generator GEN_DOGOVOR_ID;
create generator GEN_REPORT_ID;

/* ---------------------------------------------------------------- sales */

/* One ticket operation: sale, refund, void, penalty, free ticket, exchange.
   Refund amounts are negative. A P column holds the payment-order part of
   a cash-plus-payment-order sale; its twin without P the cash part. */
create table SELL (
  IDSELL            integer not null,
  IDBSO             integer,
  IDTARIFF          integer,
  IDCARRYTYPE       integer,
  IDPAYTYPE         integer,
  IDPERSON          integer,
  IDOPERATIONTYPE   integer,
  IDBSOEXCHANGE     integer,
  IDAIR             integer,
  PASSENGER         integer,
  SELLDATE          timestamp,
  DEPARTUREDATE     timestamp,
  K95NUMBER         varchar(10),
  FIRM              varchar(30),
  DOCTYPE           integer,
  BSOSERIA          varchar(3),
  BSONUMBER         varchar(16),
  IDBSOFINE         varchar(10),
  PERSENT           numeric(9,1),
  FIRSTDATE         timestamp,
  DOVERENNOST       smallint,
  COMMISION         double precision,
  TAXRU             double precision,
  CKS               double precision,
  AGS               double precision,
  IVU               double precision,
  BACKPAY           double precision,
  TAXNDS            integer,
  PRICE             double precision,
  BRON              double precision,
  FINE              double precision,
  ITOGO             double precision,
  VSEGO             double precision,
  SBORVPD           double precision,
  VSEGOSPASS        double precision,
  NOTES             varchar(150),
  FLIGHT            varchar(4),
  TARIF_CODE        varchar(13),
  PRICEP            double precision,
  TAXRUP            double precision,
  CKSP              double precision,
  AGSP              double precision,
  ITOGP             double precision,
  IDPLACE           smallint,
  COMMISIONP        double precision,
  FUEL              double precision,
  AFES              double precision,
  IVUP              double precision,
  CPUI              varchar(4),
  BRONCLASS         varchar(2),
  CURS              double precision,
  IDCURRENCY        smallint,
  NDS               smallint,
  IDNUMBER          varchar(10),
  BRONNUMBER        varchar(13),
  /* The commission on the cash part: the whole commission less the part
     earned on the payment-order part. Read only. */
  COMMISION_NAL     computed by (coalesce(COMMISION, 0) - coalesce(COMMISIONP, 0)),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  CLOSED            smallint,
  PAYCODE           smallint,
  TRACE_RZD         varchar(200),
  IDPKP             integer,
  IDCOUNTRY         integer,
  constraint PK_SELL primary key (IDSELL)
);

/* One flight coupon of a sale; coupon 1 carries the ticket-level amounts. */
create table CUPON (
  CUPONID           integer not null,
  SELLID            integer,
  AIRID             integer,
  CUPONNUMBER       integer,
  K95NUMBER         varchar(10),
  IDBSOFINE         varchar(10),
  PERSENT           double precision,
  COMMISION         double precision,
  TAXRU             double precision,
  CKS               double precision,
  AGS               double precision,
  IVU               double precision,
  BACKPAY           double precision,
  TAXNDS            double precision,
  PRICE             double precision,
  BRON              double precision,
  FINE              double precision,
  ITOGO             double precision,
  VSEGO             double precision,
  SBORVPD           double precision,
  FLIGHT            varchar(4),
  TARIF_CODE        varchar(13),
  PRICEP            double precision,
  TAXRUP            double precision,
  CKSP              double precision,
  AGSP              double precision,
  ITOGP             double precision,
  VSEGOSPASS        double precision,
  FUEL              double precision,
  AFES              double precision,
  FUELP             double precision,
  BACKPAYP          double precision,
  SBORVPDP          double precision,
  BRONP             double precision,
  IVUP              double precision,
  DATEDEPART        timestamp,
  STO               smallint,
  /* The commission earned on the payment-order part of the fare. Read only. */
  COMMISIONP        computed by (coalesce(PRICEP, 0) * coalesce(PERSENT, 0) / 100),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  CLOSED            smallint,
  constraint PK_CUPON primary key (CUPONID)
);

/* An amount of a peer's sale or coupon as its exchange file gave it, where
   the import stored another (in whole kopecks; a total derived from its
   rounded parts): a later day's import judges the sale by the amounts as
   given, taking GIVEN where the row's column still holds STORED. Written
   by the exchange import alone, rows whose amounts were stored as given
   have none; not exchanged. */
create table GIVENAMOUNT (
  TABLENAME         varchar(31) not null,
  ROWKEY            integer not null,
  COLUMNNAME        varchar(31) not null,
  GIVEN             double precision,
  STORED            double precision,
  constraint PK_GIVENAMOUNT primary key (TABLENAME, ROWKEY, COLUMNNAME)
);

/* The last sale saved on each running desk, by its mark: the save writes
   the desk's row in the save's own transaction, so a desk whose link was
   lost at the commit reads there whether the server kept the save. DESK is drawn
   at random as the program starts, MARK counts that desk's saves; nothing
   else writes a desk's row. Not read by any report, not exchanged. */
create table SALESAVEMARK (
  DESK              char(16) not null,
  MARK              integer not null,
  constraint PK_SALESAVEMARK primary key (DESK)
);

create table TAXES (
  IDTAXES           integer not null,
  TAXCODE           varchar(4),
  TAXSUMMA          double precision,
  IDSELL            integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_TAXES primary key (IDTAXES)
);

/* Route points of a sale, in key order. */
create table TRACE (
  IDTRACE           integer not null,
  CITYFROM          integer not null,
  IDSELL            integer not null,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_TRACE primary key (IDTRACE)
);

create table PASSENGER (
  IDPASSENGER       integer not null,
  IDFIRM            integer,
  IDDOCUMENTTYPE    integer,
  FIRM              varchar(50),
  PASSENGERNAME     varchar(30),
  DOCUMENTSERIA     varchar(10),
  DOCUMENTNUMBER    varchar(12),
  VPDSERIA          varchar(10),
  VPDNUMBER         varchar(20),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_PASSENGER primary key (IDPASSENGER)
);

/* ---------------------------------------------------------- blank stock */

/* Blank types, numbered from 1 without gaps (reports loop over 1..count). */
create table BSO (
  IDBSO             integer not null,
  IDAIR             integer not null,
  BSONAME           varchar(5),
  PERSENT           double precision,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_BSO primary key (IDBSO)
);

/* One physical blank. Holder null (or the stock person 10) = the warehouse. */
create table BSOORDER (
  IDBSOORDER        integer not null,
  IDBSO             integer not null,
  SERIA             varchar(4),
  NUMBER            varchar(14),
  BSODATAIN         timestamp,
  BSODATAOUT        timestamp,
  IDPERSON          integer,
  IDSELL            integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  CLOSED            smallint,
  constraint PK_BSOORDER primary key (IDBSOORDER)
);

/* Custody history: one row per period in which a holder had a blank. */
create table BSOLOG (
  IDBSOLOG          integer not null,
  IDBSOORDER        integer,
  IDPERSON          integer,
  DATEIN            timestamp,
  DATEOUT           timestamp,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_BSOLOG primary key (IDBSOLOG)
);

/* Payments per blank type and carriage type; not replicated. */
create table BSOPAY (
  IDBSOPAY          integer not null,
  IDBSO             integer not null,
  IDCARRYTYPE       integer,
  PAYDATE           timestamp,
  SUMMA             double precision,
  constraint PK_BSOPAY primary key (IDBSOPAY)
);

/* ------------------------------------------------------------ cash desk */

create table INKASSA (
  IDINKASSA         integer not null,
  IDPERSON          integer,
  INKASSADATE       timestamp,
  SUMMA             double precision,
  CODE              integer,
  TOPERSON          integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  TOFIRM            integer,
  constraint PK_INKASSA primary key (IDINKASSA)
);

create table INKASSACODE (
  IDINKASSACODE     integer not null,
  INKASSACODENAME   varchar(60),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_INKASSACODE primary key (IDINKASSACODE)
);

/* A cashier's balance per day. The refunds column is RETURN_: RETURN is a
   reserved word of the server and dialect 1 has no quoted names. */
create table OSTATOK (
  IDOSTATOK         integer not null,
  IDPERSON          integer,
  DATES             timestamp,
  OSTATOKIN         double precision,
  OSTATOKOUT        double precision,
  PRIHODNAL         double precision,
  INKASSA           double precision,
  VT                double precision,
  VZ                double precision,
  PP                double precision,
  TICKETS           integer,
  ANULIR            integer,
  RETURN_           integer,
  K95               integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_OSTATOK primary key (IDOSTATOK)
);

create table WORKDAYS (
  IDWORKDAYS        integer not null,
  IDPERSON          integer,
  WORKDATE          timestamp,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_WORKDAYS primary key (IDWORKDAYS)
);

/* ----------------------------------------------------- commission rules */

/* IDTRACE is the tariff type, ENDDATE the date from which the rule applies,
   IDDOGOVOR a contract type; REP_ID is a date here. */
create table PERSENT (
  IDPERSENT         integer not null,
  IDBSO             integer,
  IDAIR             integer,
  IDCARRY           integer,
  IDTRACE           integer,
  IDPAY             integer,
  ENDDATE           timestamp,
  PERSENT           numeric(9,2) not null,
  SUBPERSENT        numeric(9,2),
  DELETED           smallint,
  SUMMA             double precision,
  FLIGHT            integer,
  IDDOGOVOR         smallint,
  REP_ID            timestamp,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  SUBSUMMA          numeric(4,2),
  IDCITY1           integer,
  IDCITY2           integer,
  constraint PK_PERSENT primary key (IDPERSENT)
);

/* ------------------------------------------------------ users and rights */

/* PASSWORD1 holds a salted hash in libsodium's crypto_pwhash_str form (at
   most 127 characters), never the password itself. */
create table USERS (
  IDUSERS           integer not null,
  LOGIN             varchar(31),
  IDPERSON          integer,
  IDROLE            integer,
  PASSWORD1         varchar(128),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_USERS primary key (IDUSERS)
);

create table USERROLE (
  IDROLE            integer not null,
  ROLENAME          varchar(50),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_USERROLE primary key (IDROLE)
);

/* Main-menu items by position: ITEM1 top level, ITEM2 within it, ITEM3
   within that, each from 0; null where the item lies higher. */
create table MENU (
  IDMENU            integer not null,
  MENUNAME          varchar(60),
  PARENTMENU        integer,
  ITEM1             integer,
  ITEM2             integer,
  ITEM3             integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_MENU primary key (IDMENU)
);

create table USERMENU (
  IDUSERMENU        integer not null,
  IDMENU            integer,
  IDROLE            integer,
  ACCESS            smallint,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_USERMENU primary key (IDUSERMENU)
);

/* Login records; not replicated. */
create table USERLOG (
  IDUSERLOG         integer not null,
  IDUSERS           integer,
  DATEIN            timestamp,
  DATEOUT           timestamp,
  constraint PK_USERLOG primary key (IDUSERLOG)
);

/* ----------------------------------------------------- reference tables */

create table AIRCOMPANY (
  IDAIRCOMPANY      integer not null,
  AIRCOMPANYNAME    varchar(60),
  AIRCOMPANYCODE    varchar(10),
  AIRCOMPANY_PREFICS varchar(10),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_AIRCOMPANY primary key (IDAIRCOMPANY)
);

create table TARIFFTYPE (
  IDTARIFFTYPE      integer not null,
  TARIFFNAME        varchar(30),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_TARIFFTYPE primary key (IDTARIFFTYPE)
);

create table CARRYTYPE (
  IDCARRYTYPE       integer not null,
  CARRYTYPENAME     varchar(30),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_CARRYTYPE primary key (IDCARRYTYPE)
);

create table CITY (
  IDCITY            integer not null,
  CITYNAME          varchar(20),
  CITYCODE          char(3),
  CITYTYPE          char(3),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_CITY primary key (IDCITY)
);

/* A pay kind's code (PAYCODE, a TPayType value) is what the program
   compares; its key only names the row. The fixed rows keep both equal, but
   a peer office's old directory may hold a kind under another key, and the
   exchange stores it as sent. */
create table PAYTYPE (
  IDPAYTYPE         integer not null,
  PAYTYPENAME       varchar(30),
  PAYCODE           integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  ENGNAME           varchar(30),
  constraint PK_PAYTYPE primary key (IDPAYTYPE)
);

create table OPERATIONTYPE (
  IDOPERATIONTYPE   integer not null,
  OPERATIONNAME     varchar(30),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  ENGNAME           varchar(30),
  constraint PK_OPERATIONTYPE primary key (IDOPERATIONTYPE)
);

create table DOCUMENTTYPE (
  IDDOCUMENTTYPE    integer not null,
  DOCUMENTTYPENAME  varchar(50),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_DOCUMENTTYPE primary key (IDDOCUMENTTYPE)
);

create table CURRENCY (
  IDCURRENCY        integer not null,
  NAMECURRENCY      varchar(30),
  CODECURRENCY      varchar(10),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_CURRENCY primary key (IDCURRENCY)
);

create table COUNTRY (
  ID_AURA           integer not null,
  CODE_RUS          varchar(10),
  CODE_LAT          varchar(10),
  SNAME_RUS         varchar(60),
  LNAME_LAT         varchar(120),
  LNAME_RUS         varchar(120),
  WR_NAME           varchar(60),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_COUNTRY primary key (ID_AURA)
);

create table PKP (
  PKPID             integer not null,
  PKP               varchar(60),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_PKP primary key (PKPID)
);

create table PLACE (
  PLACE_ID          integer not null,
  PLACE_NAME        varchar(60),
  VALIDATOR         varchar(20),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_PLACE primary key (PLACE_ID)
);

create table VALIDATOR (
  IDVALIDATOR       integer not null,
  VALIDATORNUMBER   varchar(12),
  IDPLACE           integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  IDBSO             integer,
  constraint PK_VALIDATOR primary key (IDVALIDATOR)
);

create table FIRM (
  IDFIRM            integer not null,
  FIRMNAME          varchar(50),
  DELETED           smallint,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_FIRM primary key (IDFIRM)
);

/* Cashiers and sub-agents (SUBMORVEL set). 0 is left out of sale lists,
   10 holds the warehouse stock. */
create table PERSON (
  IDPERSON          integer not null,
  PERSONNAME        varchar(50),
  PERSONCODE        varchar(20),
  OSTATOK           double precision,
  KASSA             varchar(20),
  SUBMORVEL         smallint,
  REPORT            smallint,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_PERSON primary key (IDPERSON)
);

create table DOGOVORTYPE (
  IDDOGTYPE         integer not null,
  TYPETEXT          varchar(100),
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_DOGOVORTYPE primary key (IDDOGTYPE)
);

create table DOGOVOR (
  IDDOGOVOR         integer not null,
  NUMBER            varchar(10),
  BEGDATE           timestamp,
  IDFIRM            integer,
  TEXT              varchar(100),
  ENDDATE           timestamp,
  DOGTYPE           smallint,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_DOGOVOR primary key (IDDOGOVOR)
);

create table REPORT (
  IDREPORT          integer not null,
  REPORTNAME        varchar(30),
  REPORTCODE        integer,
  BSOCODE           integer,
  PAYCODE           integer,
  CARRYCODE         integer,
  OPERCODE          integer,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_REPORT primary key (IDREPORT)
);

/* Tariffs by airline and tariff type; filled and read by the exchange. */
create table TRAIFF (
  IDTARIFF          integer not null,
  IDAIRCOMPANY      integer,
  IDTARIFFTYPE      integer,
  TAX               double precision,
  TARIFFBEGDATE     timestamp,
  TARIFFENDDATE     timestamp,
  REP_ID            integer,
  DATE_CHANGE       timestamp,
  DATE_REP          timestamp,
  constraint PK_TRAIFF primary key (IDTARIFF)
);
