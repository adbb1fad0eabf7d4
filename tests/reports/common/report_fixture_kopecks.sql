/* The report fixture's rows that an earlier version stored with amounts in
   fractions of a kopeck, the reports' rounding edges: put into each test's
   copy of report_fixture.sql as that shape of an office
   (report_test_support.cpp), so the books' check knows them for what they are. */

/* 108: the refund at the rounding edge of 12 March (blank type 13). */
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PERSENT, COMMISION, PRICE, TAXRU, AGS, CKS,
    FUEL, FINE, ITOGO, FLIGHT, TARIF_CODE)
  values (1081, 108, 1, 7, -45.678, -1234.5, -0.4, -10.25, -0.5, -40, 100, -1285.65, '201', 'YRT');

/* 312: the exchange of blank 0600000001 (blank type 6). */
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, COMMISION, PRICE, TAXRU, FINE, FUEL)
  values (3121, 312, 1, -5.555, 300.7, 30, 50.9, 12);

/* 2005, 2006: refunds ВВЛ and МВЛ by voucher (blank type 4, September 2024). */
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, TAXRU, CKS)
  values (2005, 4, 2, 1, 1, 2, '20.09.2024 10:00', '0400000001', -1234.567, -100.019, -2);
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, CKS)
  values (20051, 2005, 1, -1234.567, -100.019, -2);
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, TAXRU)
  values (2006, 4, 1, 3, 3, 2, '21.09.2024 10:00', '0400000002', -0.1, -0.005);
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU)
  values (20061, 2006, 1, -0.1, -0.005);

/* 2406: a cash refund whose penalties are 2407 and 2408; 2409: a refund by
   voucher (blank type 1). */
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, TAXRU, CKS, COMMISION)
  values (2406, 1, 2, 1, 1, 2, '20.09.2024 10:00', '0100002406', -100.5, -101.5, -2.5, -12.345);
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, CKS, COMMISION)
  values (24061, 2406, 1, -100.5, -101.5, -2.5, -12.345);
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, COMMISION)
  values (2409, 1, 2, 3, 3, 2, '23.09.2024 10:00', '0100002409', -200, -12.345);
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, COMMISION)
  values (24091, 2409, 1, -200, -12.345);

/* 2603: a refund (blank type 6). */
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, TAXRU, TAXRUP, AGS, AGSP, FUEL, COMMISION)
  values (2603, 6, 2, 1, 1, 2, '20.09.2024 10:00', '0600002603', -1234.7, -100.2, -1, -10.7, -0.5, -20, -56.789);
insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, TAXRUP, AGS, AGSP, FUEL, COMMISION)
  values (26031, 2603, 1, -1234.7, -100.2, -1, -10.7, -0.5, -20, -56.789);
