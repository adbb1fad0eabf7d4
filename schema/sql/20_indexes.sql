/* Indexes for what the windows, reports and the exchange filter and join
   on. None is unique: the program declares no keys beyond the primary keys
   and relies on none. */

/* Sales: the period filter (alone, and within one blank type as the letters
   and registers filter), the penalties (one operation type among many, read
   whole by the letters' penalty joins), the departure dates (the cashier's
   detailed day by departure), the cashier, the blank number (blank checks,
   refund copy, the views' penalty and repair joins), the export stamp; the
   pay kind within the period (the accounting report reads vouchers, bank
   transfers and offsets of a whole year, each a small part of its sales). */
create index IX_SELL_SELLDATE on SELL (SELLDATE);
create index IX_SELL_DEPARTUREDATE on SELL (DEPARTUREDATE);
create index IX_SELL_IDBSO_SELLDATE on SELL (IDBSO, SELLDATE);
create index IX_SELL_IDOPERATIONTYPE_DATE on SELL (IDOPERATIONTYPE, SELLDATE);
create index IX_SELL_IDPAYTYPE_SELLDATE on SELL (IDPAYTYPE, SELLDATE);
create index IX_SELL_IDPERSON on SELL (IDPERSON);
create index IX_SELL_BSONUMBER on SELL (BSONUMBER);
create index IX_SELL_IDBSOFINE on SELL (IDBSOFINE);
create index IX_SELL_K95NUMBER on SELL (K95NUMBER);
create index IX_SELL_PASSENGER on SELL (PASSENGER);
create index IX_SELL_DATE_REP on SELL (DATE_REP);

/* The parts of a sale, found by the sale's key. */
create index IX_CUPON_SELLID on CUPON (SELLID);
create index IX_CUPON_DATE_REP on CUPON (DATE_REP);
create index IX_TAXES_IDSELL on TAXES (IDSELL);
create index IX_TRACE_IDSELL on TRACE (IDSELL);
create index IX_TRACE_DATE_REP on TRACE (DATE_REP);
create index IX_PASSENGER_DATE_REP on PASSENGER (DATE_REP);

/* Blanks: by type and number (receipt, sale checks, movement reports), by
   the sale that used them, by holder; custody rows by blank and holder. */
create index IX_BSOORDER_IDBSO_NUMBER on BSOORDER (IDBSO, NUMBER);
create index IX_BSOORDER_NUMBER on BSOORDER (NUMBER);
create index IX_BSOORDER_IDSELL on BSOORDER (IDSELL);
create index IX_BSOORDER_IDPERSON on BSOORDER (IDPERSON);
create index IX_BSOORDER_DATE_REP on BSOORDER (DATE_REP);
create index IX_BSOLOG_IDBSOORDER on BSOLOG (IDBSOORDER);
create index IX_BSOLOG_IDPERSON on BSOLOG (IDPERSON);
/* Blanks received and issued, custody taken and given up in a period (the
   blank movement reports' sections of the period). */
create index IX_BSOORDER_BSODATAIN on BSOORDER (BSODATAIN);
create index IX_BSOORDER_BSODATAOUT on BSOORDER (BSODATAOUT);
create index IX_BSOLOG_DATEIN on BSOLOG (DATEIN);
create index IX_BSOLOG_DATEOUT on BSOLOG (DATEOUT);
create index IX_BSOLOG_DATE_REP on BSOLOG (DATE_REP);

/* Cash desk and the rest of the exchange. */
create index IX_INKASSA_INKASSADATE on INKASSA (INKASSADATE);
create index IX_INKASSA_DATE_REP on INKASSA (DATE_REP);
create index IX_FIRM_DATE_REP on FIRM (DATE_REP);

/* Commission rules by blank type; people by name (views and the custody
   view's writes resolve the holder by name); open login records. */
create index IX_PERSENT_IDBSO on PERSENT (IDBSO);
/* A point of sale's validator per blank type (the coupon views). */
create index IX_VALIDATOR_IDPLACE_IDBSO on VALIDATOR (IDPLACE, IDBSO);
create index IX_PERSON_PERSONNAME on PERSON (PERSONNAME);
create index IX_USERS_LOGIN on USERS (LOGIN);
create index IX_USERLOG_DATEOUT on USERLOG (DATEOUT);
