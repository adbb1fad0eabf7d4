/* A small office on top of the fixed rows, for the view tests. Rows are
   inserted out of key order where a view must restore the order. */

insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (101, 'Москва', 'MOW', 'ВВЛ');
insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (102, 'Сочи', 'AER', 'ВВЛ');
insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (103, 'Париж', 'PAR', 'МВЛ');

/* Two own cashiers (Петрова first by key, Иванова first by name) and a
   sub-agent. Person 1 is a fixed row (the importer's); the office renames it. */
update PERSON set PERSONNAME = 'Петрова', PERSONCODE = 'П1' where IDPERSON = 1;
insert into PERSON (IDPERSON, PERSONNAME, PERSONCODE) values (2, 'Иванова', 'И2');
insert into PERSON (IDPERSON, PERSONNAME, PERSONCODE, SUBMORVEL) values (3, 'Агент', 'А3', 1);

insert into FIRM (IDFIRM, FIRMNAME) values (1, 'Альфа');
insert into PASSENGER (IDPASSENGER, IDFIRM, IDDOCUMENTTYPE, PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER)
  values (1, 1, 1, 'IVANOV', '45 01', '123456');
insert into PASSENGER (IDPASSENGER, IDDOCUMENTTYPE, PASSENGERNAME) values (2, 1, 'PETROV');

insert into PLACE (PLACE_ID, PLACE_NAME, VALIDATOR) values (2, 'Аэропорт', '55501');
insert into VALIDATOR (IDVALIDATOR, VALIDATORNUMBER, IDPLACE, IDBSO) values (1, '77701', 8251, 1);
insert into CURRENCY (IDCURRENCY, NAMECURRENCY, CODECURRENCY) values (1, 'Доллар США', 'USD');

/* Sale 1: Иванова, 15.03.2024 10:30, cash, three coupons, route MOW-AER-PAR,
   an accompanying К-95 blank 0500001. */
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDPERSON,
    IDOPERATIONTYPE, IDAIR, PASSENGER, SELLDATE, DEPARTUREDATE, K95NUMBER, BSOSERIA,
    BSONUMBER, PERSENT, COMMISION, PRICE, TAXRU, AGS, CKS, FUEL, VSEGOSPASS, ITOGO,
    IDPLACE, IDCURRENCY, CURS, FLIGHT, BRONCLASS)
  values (1, 1, 3, 2, 1, 1, 2, 1, 1, 1, '15.03.2024 10:30', '20.03.2024', '0500001', null,
    '0012345678', 7, 42, 600, 60, 30, 6, 12, 708, 708, 8251, 1, 8.5, '123', 'Y');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, PRICE, TAXRU,
    AGS, CKS, FUEL, IVU, BACKPAY, BRON, FINE, ITOGO, ITOGP, VSEGOSPASS, DATEDEPART, FLIGHT)
  values (2, 1, 1, 2, 7, 14, 200, 20, 10, 2, 4, 0, 0, 0, 0, 236, 0, 236, '21.03.2024', '124');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, PRICE, TAXRU,
    AGS, CKS, FUEL, IVU, BACKPAY, BRON, FINE, ITOGO, ITOGP, VSEGOSPASS, DATEDEPART, FLIGHT)
  values (1, 1, 1, 1, 7, 7, 100, 10, 5, 1, 2, 0, 0, 0, 0, 118, 0, 118, '20.03.2024', '123');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, PRICE, TAXRU,
    AGS, CKS, FUEL, IVU, BACKPAY, BRON, FINE, ITOGO, ITOGP, VSEGOSPASS, DATEDEPART, FLIGHT)
  values (3, 1, 1, 3, 7, 21, 300, 30, 15, 3, 6, 0, 0, 0, 0, 354, 0, 354, '22.03.2024', '125');
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (13, 103, 1);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (11, 101, 1);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (12, 102, 1);

/* Sale 2: the refund of blank 0012345678 on 16.03.2024, negative amounts. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, IDAIR,
    PASSENGER, SELLDATE, BSONUMBER, IDBSOFINE, PRICE, TAXRU, FINE, VSEGOSPASS, IDPLACE)
  values (2, 1, 1, 1, 2, 2, 1, 1, '16.03.2024', '0012345678', '0012345678', -100, -10, 0,
    -110, 8251);
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, TAXRU, VSEGOSPASS)
  values (4, 2, 1, 1, -100, -10, -110);

/* Sale 3: a penalty on МСО blank 0099000001 for ticket 0012345678:
   fare 50 cash + 10 by payment order, tax 5 + 1, refund fee 3. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, IDAIR,
    SELLDATE, BSONUMBER, IDBSOFINE, PRICE, PRICEP, TAXRU, TAXRUP, BACKPAY, COMMISION,
    PERSENT, IDPLACE)
  values (3, 2, 7, 7, 2, 4, 1, '16.03.2024 12:00', '0099000001', '0012345678', 50, 10, 5, 1,
    3, 2.5, 5, 8251);
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, PERSENT)
  values (5, 3, 1, 1, 50, 10, 5, 1, 5);

/* Sale 4: the sub-agent, 15.03.2024, cash plus payment order: fare 1000 cash
   and 500 by order at 5 %, so 25 of the 75 commission is the order part. */
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE,
    IDAIR, PASSENGER, SELLDATE, BSONUMBER, PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS,
    CKSP, FUEL, COMMISION, COMMISIONP, IVU, ITOGO, ITOGP, VSEGOSPASS, PERSENT, IDPLACE)
  values (4, 5, 3, 7, 7, 3, 1, 5, 2, '15.03.2024 18:00', '4210000001', 1000, 500, 100, 50,
    20, 10, 4, 2, 30, 75, 25, 8, 1100, 550, 1680, 5, 2);
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PERSENT, COMMISION, PRICE, PRICEP,
    TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, FUEL, FUELP, IVU, IVUP, ITOGO, ITOGP, VSEGOSPASS)
  values (6, 4, 5, 1, 5, 75, 1000, 500, 100, 50, 20, 10, 4, 2, 20, 10, 5, 3, 1100, 550, 1680);

/* Sales 5 and 6: Петрова on 15.03.2024 (point of sale 2) and on 16.03.2024,
   inserted before Иванова's rows of the same days would sort. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, IDAIR,
    SELLDATE, BSONUMBER, PRICE, VSEGOSPASS, IDPLACE)
  values (5, 1, 1, 1, 1, 1, 1, '15.03.2024 09:00', '0012345680', 1000, 1000, 2);
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, VSEGOSPASS)
  values (7, 5, 1, 1, 1000, 1000);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, IDAIR,
    SELLDATE, BSONUMBER, PRICE, VSEGOSPASS, IDPLACE)
  values (6, 1, 2, 2, 1, 1, 1, '16.03.2024 09:00', '0012345681', 400, 400, 8251);
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, VSEGOSPASS)
  values (8, 6, 1, 1, 400, 400);

/* Sale 7: the sale that used blank 0012345679, whose stock row points to a
   sale that no longer exists. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, PAYCODE, IDPERSON, IDOPERATIONTYPE, SELLDATE,
    BSONUMBER)
  values (7, 1, 1, 1, 1, 1, '17.03.2024', '0012345679');

/* Blank stock: blank 0012345678 without its sale link, 0012345679 linked to
   the lost sale 999, the К-95 form 0500001 without a link, and a blank
   still in the warehouse. Custody rows 3 and 4 follow one issue run. */
insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL)
  values (1, 1, null, '0012345678', '01.03.2024', '05.03.2024', 2, null);
insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL)
  values (2, 1, null, '0012345679', '01.03.2024', '05.03.2024', 1, 999);
insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL)
  values (3, 7, null, '0500001', '01.03.2024', '05.03.2024', 2, null);
insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL)
  values (4, 1, null, '0012345690', '01.03.2024', null, null, null);
insert into BSOORDER (IDBSOORDER, IDBSO, SERIA, NUMBER, BSODATAIN, BSODATAOUT, IDPERSON, IDSELL)
  values (5, 1, null, '0012345680', '01.03.2024', '05.03.2024', 1, 5);
insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (4, 2, 1, '05.03.2024', null);
insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (3, 1, 2, '05.03.2024', null);
insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (1, 5, 2, '05.03.2024', '06.03.2024');
insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT) values (2, 5, 1, '06.03.2024', null);
set generator GEN_BSOLOG_ID to 4;
