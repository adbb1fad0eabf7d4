/* Commission rules and one sale per case of the rule choice. Sales keep
   their own percent in SELL.PERSENT; comments give the rule that must win. */

insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (101, 'Москва', 'MOW', 'ВВЛ');
insert into CITY (IDCITY, CITYNAME, CITYCODE, CITYTYPE) values (102, 'Сочи', 'AER', 'ВВЛ');

/* 101: both fit the first pass; the rule without a tariff type comes first (7). */
insert into PERSENT (IDPERSENT, IDBSO, IDAIR, IDCARRY, IDTRACE, PERSENT) values (1, 2, 7, 2, null, 7);
insert into PERSENT (IDPERSENT, IDBSO, IDAIR, IDCARRY, IDTRACE, PERSENT) values (2, 2, 7, 2, 1, 9);
insert into SELL (IDSELL, IDBSO, IDAIR, IDCARRYTYPE, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (101, 2, 7, 2, 1, 1, '15.06.2024', 7);

/* 102-104: the latest rule in force on the sale's day wins, whatever the
   sale's time of day (6, 4, 6). */
insert into PERSENT (IDPERSENT, IDBSO, ENDDATE, PERSENT) values (3, 3, '01.01.2024', 4);
insert into PERSENT (IDPERSENT, IDBSO, ENDDATE, PERSENT) values (4, 3, '01.06.2024', 6);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (102, 3, 3, 1, '15.06.2024 10:00', 6);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (103, 3, 3, 1, '15.05.2024', 5);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (104, 3, 3, 1, '01.06.2024 00:00', 6);

/* 105: no rule names the sale's airline; the second pass takes the rule
   without an airline (3), never the one of another airline. */
insert into PERSENT (IDPERSENT, IDBSO, IDAIR, PERSENT) values (5, 4, null, 3);
insert into PERSENT (IDPERSENT, IDBSO, IDAIR, PERSENT) values (6, 4, 8, 5);
insert into SELL (IDSELL, IDBSO, IDAIR, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (105, 4, 7, 3, 1, '15.06.2024', 3);

/* 106: a withdrawn rule is never chosen (2). */
insert into PERSENT (IDPERSENT, IDBSO, PERSENT, DELETED) values (7, 6, 10, 1);
insert into PERSENT (IDPERSENT, IDBSO, PERSENT) values (8, 6, 2);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (106, 6, 3, 1, '15.06.2024', 1);

/* 107: a sale without a tariff type gets no rule (null). */
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (107, 6, null, 1, '15.06.2024', 2);

/* 108: a fixed-sum rule gives percent 0. */
insert into PERSENT (IDPERSENT, IDBSO, PERSENT, SUMMA) values (9, 9, 0, 150);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (108, 9, 3, 1, '15.06.2024', 0);

/* 109-111: flights. 109 flies 123: the rule for flight 999 does not fit
   (null). 110 flies 999 (8). 111's flight is not a number: only rules
   without a flight would fit (null). */
insert into PERSENT (IDPERSENT, IDBSO, FLIGHT, PERSENT) values (10, 11, 999, 8);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, FLIGHT, PERSENT)
  values (109, 11, 3, 1, '15.06.2024', '123', 8);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, FLIGHT, PERSENT)
  values (110, 11, 3, 1, '15.06.2024', '999', 8);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, FLIGHT, PERSENT)
  values (111, 11, 3, 1, '15.06.2024', 'A1', 8);

/* 112-114: cities. The rule is for routes from Москва. 112 flies MOW-AER (4);
   113 flies from AER (null); 114 has one point, MOW, which is also its
   second city, so the rule for MOW to AER does not fit it (4 from the rule
   from MOW to anywhere). */
insert into PERSENT (IDPERSENT, IDBSO, IDCITY1, PERSENT) values (11, 12, 101, 4);
insert into PERSENT (IDPERSENT, IDBSO, IDCITY1, IDCITY2, PERSENT) values (12, 12, 101, 102, 9);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (112, 12, 3, 1, '15.06.2024', 4);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (1, 101, 112);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (2, 102, 112);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (113, 12, 3, 1, '15.06.2024', 4);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (3, 102, 113);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (114, 12, 3, 1, '15.06.2024', 4);
insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (4, 101, 114);

/* 115: a sale with a carriage type takes, in the first pass, only rules
   naming it (3), although the rule without one sorts first. */
insert into PERSENT (IDPERSENT, IDBSO, IDCARRY, PERSENT) values (13, 13, null, 2);
insert into PERSENT (IDPERSENT, IDBSO, IDCARRY, PERSENT) values (14, 13, 2, 3);
insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (115, 13, 2, 3, 1, '15.06.2024', 3);

/* 116: pay kind. The rule for pay kind 2 does not fit a cash sale; the
   rule for any pay kind does (1.5). */
insert into PERSENT (IDPERSENT, IDBSO, IDPAY, PERSENT) values (15, 15, 2, 6);
insert into PERSENT (IDPERSENT, IDBSO, IDPAY, PERSENT) values (16, 15, null, 1.5);
insert into SELL (IDSELL, IDBSO, IDTARIFF, IDPAYTYPE, SELLDATE, PERSENT)
  values (116, 15, 3, 1, '15.06.2024', 1.5);
