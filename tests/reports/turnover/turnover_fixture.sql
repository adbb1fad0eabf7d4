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

/* ---- The clearing house's blanks (type 2), for the reconciliation ------ */

/* 7770000001: a sale, its refund and a penalty. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, CKS, AGS, TAXRU)
  values (7001, 2, 1, 1, '01.02.2024 10:00', '7770000001', 1000, 10, 50, 100);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, CKS, AGS, TAXRU)
  values (7002, 2, 1, 2, '05.02.2024 10:00', '7770000001', -1000, -10, -50, -100);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7003, 2, 1, 4, '05.02.2024 10:00', '7770000001', 200);
/* 7770000002: a sale and a refund. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, CKS, AGS, TAXRU)
  values (7004, 2, 1, 1, '02.02.2024 10:00', '7770000002', 2000, 0, 0, 0);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE, CKS)
  values (7005, 2, 1, 2, '06.02.2024 10:00', '7770000002', -700, -7);
/* 7770000004: the file writes it with leading zeros. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7006, 2, 1, 1, '03.02.2024 10:00', '7770000004', 500);
/* 7770000005: sold twice; the lower key is the sale compared. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7008, 2, 1, 1, '04.02.2024 12:00', '7770000005', 999);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7007, 2, 1, 5, '04.02.2024 10:00', '7770000005', 300);
/* A number that is no number, and a blank of another type with a file's number. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7009, 2, 1, 1, '04.02.2024 10:00', 'AB12', 40);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE)
  values (7010, 1, 1, 1, '04.02.2024 10:00', '7770000010', 50);
