/* The turnover reports' office, on top of the report fixture. Each report
   has a month of its own so their rows never meet: the turnover per airline
   June 2024, the firm register July 2024, the firm summary August 2024; the
   clearing house's blanks (type 2) are numbered 7770000001... */

/* ---- Turnover per airline, June 2024 ----------------------------------- */

/* S7: a sale with its order part, a refund and a penalty. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)
  values (6001, 5, 7, 1, '03.06.2024 10:00', '4210000001');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, PRICEP, CKS, CKSP, AGS,
    AGSP, TAXRU, TAXRUP, FUEL, ITOGO, ITOGP)
  values (60011, 6001, 5, 1, 70, 1000, 200, 10, 2, 50, 5, 100, 20, 30, 1190, 227);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)
  values (6002, 5, 1, 2, '10.06.2024 10:00', '4210000002');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO)
  values (60021, 6002, 5, 1, -35, -500, -500);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE)
  values (6003, 5, 1, 4, '30.06.2024 21:00', '4210000003', '4210000002');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO, ITOGP)
  values (60031, 6003, 5, 1, 5, 300, 300, 50);

/* SU: a sale without fuel or fees. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)
  values (6004, 1, 1, 1, '15.06.2024 10:00', '5550000001');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO)
  values (60041, 6004, 1, 1, 140, 2000, 2000);

/* UN: penalties only. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, IDBSOFINE)
  values (6005, 13, 1, 4, '20.06.2024 10:00', '6700000001', '6700000000');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO)
  values (60051, 6005, 12, 1, 10, 150, 150);

/* An airline missing from AIRCOMPANY, and a coupon of the day before the month. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)
  values (6006, 13, 1, 1, '12.06.2024 10:00', '6700000002');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO)
  values (60061, 6006, 99, 1, 7, 777, 777);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)
  values (6007, 1, 1, 1, '31.05.2024 23:00', '5550000002');
insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, COMMISION, PRICE, ITOGO)
  values (60071, 6007, 1, 1, 1, 999, 999);
