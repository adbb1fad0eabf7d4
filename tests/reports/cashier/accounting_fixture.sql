/* The accounting report's office, on top of the report fixture, in April
   2024 (the report fixture sells in March). The fixed persons 0 "Без
   кассира" and 10 "Склад" stand in the person list as well.
   Cashiers: 701 Алексеева (own), 702 Васильева (a sub-agent), 703 Горина
   (no sales), 704 without a name. Firms: 801 Ромашка (bank transfer and
   the order part of pay kind 7), 802 О'Брайен (offset), 803 Восток (pay
   kind 7 only). Group ids as the settings' defaults: group 0 is type 1,
   group 1 type 2, group 2 type 9, group 3 type 16. */

insert into PERSON (IDPERSON, PERSONNAME) values (701, 'Алексеева');
insert into PERSON (IDPERSON, PERSONNAME, SUBMORVEL) values (702, 'Васильева', 1);
insert into PERSON (IDPERSON, PERSONNAME) values (703, 'Горина');
insert into PERSON (IDPERSON, PERSONNAME) values (704, null);
insert into FIRM (IDFIRM, FIRMNAME) values (801, 'Ромашка');
insert into FIRM (IDFIRM, FIRMNAME) values (802, 'О''Брайен');
insert into FIRM (IDFIRM, FIRMNAME) values (803, 'Восток');
insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (8011, 801, 'Кузнецов');
insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (8021, 802, 'Смит');
insert into PASSENGER (IDPASSENGER, IDFIRM, PASSENGERNAME) values (8031, 803, 'Орлов');

/* Алексеева, group 0 (type 1): two cash sales (pay kinds 1 and 5) and a void. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER,
    ITOGO, COMMISION, IVU, BRON, BACKPAY, SBORVPD, FINE, TAXNDS)
  values (7001, 1, 1, 1, 701, '02.04.2024 10:00', '7000000001', 1000, 50, 10, 20, 0, 5, 0, 18);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER,
    ITOGO, COMMISION, IVU, TAXNDS)
  values (7002, 1, 5, 1, 701, '03.04.2024 10:00', '7000000002', 500.25, 25, 4, 9);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO)
  values (7003, 1, 1, 3, 701, '03.04.2024 11:00', '7000000003', 0);
/* Алексеева, group 1 (type 2): pay kind 7 for Ромашка, 100 of it by payment order. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, PASSENGER,
    ITOGO, ITOGP, COMMISION, COMMISIONP, IVU, FINE, TAXNDS)
  values (7004, 2, 7, 1, 701, '04.04.2024 10:00', '7000000004', 8011, 300, 100, 30, 10, 3, 50, 5);
/* Алексеева, type 7: amounts in group 10; fees and VAT in group 1's pair. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER,
    ITOGO, COMMISION, IVU, TAXNDS)
  values (7005, 7, 1, 1, 701, '05.04.2024 10:00', '7000000005', 200, 8, 7, 2);
/* Алексеева, group 2 (type 9): a cash refund with a fine and a refund fee. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER,
    ITOGO, COMMISION, BACKPAY, FINE)
  values (7006, 9, 1, 2, 701, '06.04.2024 10:00', '7000000006', -800, -40, 40, 150);
/* Васильева (sub-agent), group 3 (type 16). */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO, COMMISION)
  values (7007, 16, 1, 1, 702, '07.04.2024 10:00', '7000000007', 400, 20);
/* A sale of another month: in no cell. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, ITOGO)
  values (7008, 1, 1, 1, 701, '01.05.2024 10:00', '7000000008', 999);

/* Military vouchers, group 0: a sale and a refund (no cashier). */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, ITOGO, COMMISION)
  values (7011, 1, 3, 1, '08.04.2024 10:00', '7000000011', 700, 35);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, ITOGO, COMMISION)
  values (7012, 1, 3, 2, '08.04.2024 11:00', '7000000012', -350.5, -17.5);

/* Ромашка by bank transfer, group 0, with fees; and a void of that kind. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, PASSENGER,
    ITOGO, COMMISION, IVU, BRON, BACKPAY, SBORVPD, FINE)
  values (7021, 1, 2, 1, 701, '09.04.2024 10:00', '7000000021', 8011, 900, 45, 9, 3, 2, 1, 70);
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, PASSENGER, ITOGO)
  values (7022, 1, 2, 3, 701, '09.04.2024 11:00', '7000000022', 8011, 0);
/* О'Брайен by offset, group 3. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, IDPERSON, SELLDATE, BSONUMBER, PASSENGER,
    ITOGO, COMMISION, IVU, BRON)
  values (7031, 16, 4, 1, 701, '10.04.2024 10:00', '7000000031', 8021, 250, 12.5, 2.5, 1);
/* Восток, pay kind 7 only, type 7 (group 10), no fine, no cashier. */
insert into SELL (IDSELL, IDBSO, IDPAYTYPE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PASSENGER,
    ITOGO, ITOGP, COMMISION, COMMISIONP)
  values (7041, 7, 7, 1, '11.04.2024 10:00', '7000000041', 8031, 600, 600, 24, 24);
