/* Views that the reports, the repair task and a few windows read.

   Conventions:
   - A view that sums per day gives SELLDATE as the day alone (midnight), so
     "SELLDATE = 'dd.mm.yyyy'" finds the day whatever time the sales carry.
     The day of a timestamp T is written
       cast('01.01.1900' as timestamp) + floor(T - cast('01.01.1900' as timestamp))
     (in dialect 1 the difference of two timestamps is a number of days).
   - The pay kind's row is found by the sale's PAYCODE (the row's key), or by
     IDPAYTYPE where PAYCODE is empty.
   - Names matter: several readers join these views with tables or with each
     other and name columns without a qualifier, so a view carries only the
     columns listed for it.

   Trigger bodies are written between "set term ^ ;" and "set term ; ^". */

/* One row per flight coupon, with its sale and the names of its directories.
   NUMB1 is the blank number of the penalty (an МСО) recorded against this
   blank, when there is one (the first by key). VALIDATOR is the point of
   sale's validator for the sale's blank type (the first by key), else the
   point of sale's own.

   The sale's side is a derived table joined to the coupons: its lookups run
   once per sale, not once per coupon, and the period and blank-type filters
   of the readers reach the sale's index through it. The "first" penalty and
   validator are joins that admit no earlier row, so a sale without either
   costs one index probe. The earlier penalty is sought by the blank's
   number alone ("+ 0" keeps the key's index out): a range of the key's
   index would be read up to the penalty's key for every such sale. */
create view VCUPONS (
  IDSELL, SELLDATE, DEPARTUREDATE, IDBSO, BSONAME, SERIA, NUMBER, CUPONNUMBER,
  IDOPERATIONTYPE, IDPAYTYPE, IDCARRYTYPE, IDNUMBER, IDBSOFINE, NUMB1,
  AIRCOMPANYCODE, AIRCOMPANY_PREFICS, PERSONNAME, VALIDATOR, PLACENAME,
  PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER, VPDSERIA, VPDNUMBER,
  FLIGHT, TARIF_CODE, BRONCLASS, NAMECURRENCY, CURS, PERSENT, COMMISION,
  PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, FUEL, FUELP,
  IVU, BACKPAY, BRON, FINE, ITOGO, ITOGOP, VSEGOSPASS)
as
select x.IDSELL, x.SELLDATE, x.DEPARTUREDATE, x.IDBSO, x.BSONAME,
       x.BSOSERIA, x.BSONUMBER, c.CUPONNUMBER,
       x.IDOPERATIONTYPE, x.IDPAYTYPE, x.IDCARRYTYPE, x.IDNUMBER, x.IDBSOFINE, x.NUMB1,
       a.AIRCOMPANYCODE, a.AIRCOMPANY_PREFICS, x.PERSONNAME, x.VALIDATOR, x.PLACE_NAME,
       x.PASSENGERNAME, x.DOCUMENTSERIA, x.DOCUMENTNUMBER, x.VPDSERIA, x.VPDNUMBER,
       c.FLIGHT, c.TARIF_CODE, x.BRONCLASS, x.NAMECURRENCY, x.CURS,
       c.PERSENT, c.COMMISION,
       c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,
       c.FUEL, c.FUELP, c.IVU, c.BACKPAY, c.BRON, c.FINE, c.ITOGO, c.ITOGP,
       c.VSEGOSPASS
  from (select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO, b.BSONAME,
               s.BSOSERIA, s.BSONUMBER, s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE,
               s.IDNUMBER, s.IDBSOFINE, f.BSONUMBER as NUMB1, p.PERSONNAME,
               coalesce(v.VALIDATORNUMBER, pl.VALIDATOR) as VALIDATOR, pl.PLACE_NAME,
               ps.PASSENGERNAME, ps.DOCUMENTSERIA, ps.DOCUMENTNUMBER, ps.VPDSERIA,
               ps.VPDNUMBER, s.BRONCLASS, cu.NAMECURRENCY, s.CURS
          from SELL s
          left join SELL f on f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE = 4
               and f.IDSELL <> s.IDSELL
               and not exists (select 1 from SELL e
                                where e.IDBSOFINE = s.BSONUMBER and e.IDOPERATIONTYPE = 4
                                  and e.IDSELL <> s.IDSELL and e.IDSELL + 0 < f.IDSELL)
          left join VALIDATOR v on v.IDPLACE = s.IDPLACE and v.IDBSO = s.IDBSO
               and not exists (select 1 from VALIDATOR w
                                where w.IDPLACE = s.IDPLACE and w.IDBSO = s.IDBSO
                                  and w.IDVALIDATOR < v.IDVALIDATOR)
          left join BSO b on b.IDBSO = s.IDBSO
          left join PERSON p on p.IDPERSON = s.IDPERSON
          left join PLACE pl on pl.PLACE_ID = s.IDPLACE
          left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER
          left join CURRENCY cu on cu.IDCURRENCY = s.IDCURRENCY) x
  join CUPON c on c.SELLID = x.IDSELL
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID;

/* Every column of VCUPONS, then the further sale and coupon columns; built
   the same way. */
create view VCUPONS_NEW (
  IDSELL, SELLDATE, DEPARTUREDATE, IDBSO, BSONAME, SERIA, NUMBER, CUPONNUMBER,
  IDOPERATIONTYPE, IDPAYTYPE, IDCARRYTYPE, IDNUMBER, IDBSOFINE, NUMB1,
  AIRCOMPANYCODE, AIRCOMPANY_PREFICS, PERSONNAME, VALIDATOR, PLACENAME,
  PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER, VPDSERIA, VPDNUMBER,
  FLIGHT, TARIF_CODE, BRONCLASS, NAMECURRENCY, CURS, PERSENT, COMMISION,
  PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, FUEL, FUELP,
  IVU, BACKPAY, BRON, FINE, ITOGO, ITOGOP, VSEGOSPASS,
  K95NUMBER, NOTES, PAYCODE, FIRMNAME, BRONNUMBER, AFES,
  BACKPAYP, BRONP, IVUP, SBORVPD, SBORVPDP, PAYTYPENAME, PERSONCODE)
as
select x.IDSELL, x.SELLDATE, x.DEPARTUREDATE, x.IDBSO, x.BSONAME,
       x.BSOSERIA, x.BSONUMBER, c.CUPONNUMBER,
       x.IDOPERATIONTYPE, x.IDPAYTYPE, x.IDCARRYTYPE, x.IDNUMBER, x.IDBSOFINE, x.NUMB1,
       a.AIRCOMPANYCODE, a.AIRCOMPANY_PREFICS, x.PERSONNAME, x.VALIDATOR, x.PLACE_NAME,
       x.PASSENGERNAME, x.DOCUMENTSERIA, x.DOCUMENTNUMBER, x.VPDSERIA, x.VPDNUMBER,
       c.FLIGHT, c.TARIF_CODE, x.BRONCLASS, x.NAMECURRENCY, x.CURS,
       c.PERSENT, c.COMMISION,
       c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,
       c.FUEL, c.FUELP, c.IVU, c.BACKPAY, c.BRON, c.FINE, c.ITOGO, c.ITOGP,
       c.VSEGOSPASS,
       coalesce(nullif(trim(c.K95NUMBER), ''), nullif(trim(x.K95NUMBER), '')),
       x.NOTES, x.PAYCODE, x.FIRMNAME, x.BRONNUMBER, c.AFES,
       c.BACKPAYP, c.BRONP, c.IVUP, c.SBORVPD, c.SBORVPDP,
       x.PAYTYPENAME, x.PERSONCODE
  from (select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO, b.BSONAME,
               s.BSOSERIA, s.BSONUMBER, s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE,
               s.IDNUMBER, s.IDBSOFINE, f.BSONUMBER as NUMB1, p.PERSONNAME,
               coalesce(v.VALIDATORNUMBER, pl.VALIDATOR) as VALIDATOR, pl.PLACE_NAME,
               ps.PASSENGERNAME, ps.DOCUMENTSERIA, ps.DOCUMENTNUMBER, ps.VPDSERIA,
               ps.VPDNUMBER, s.BRONCLASS, cu.NAMECURRENCY, s.CURS,
               s.K95NUMBER, s.NOTES, s.PAYCODE, fm.FIRMNAME, s.BRONNUMBER,
               pt.PAYTYPENAME, p.PERSONCODE
          from SELL s
          left join SELL f on f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE = 4
               and f.IDSELL <> s.IDSELL
               and not exists (select 1 from SELL e
                                where e.IDBSOFINE = s.BSONUMBER and e.IDOPERATIONTYPE = 4
                                  and e.IDSELL <> s.IDSELL and e.IDSELL + 0 < f.IDSELL)
          left join VALIDATOR v on v.IDPLACE = s.IDPLACE and v.IDBSO = s.IDBSO
               and not exists (select 1 from VALIDATOR w
                                where w.IDPLACE = s.IDPLACE and w.IDBSO = s.IDBSO
                                  and w.IDVALIDATOR < v.IDVALIDATOR)
          left join BSO b on b.IDBSO = s.IDBSO
          left join PERSON p on p.IDPERSON = s.IDPERSON
          left join PLACE pl on pl.PLACE_ID = s.IDPLACE
          left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER
          left join FIRM fm on fm.IDFIRM = ps.IDFIRM
          left join CURRENCY cu on cu.IDCURRENCY = s.IDCURRENCY
          left join PAYTYPE pt on pt.IDPAYTYPE = coalesce(s.PAYCODE, s.IDPAYTYPE)) x
  join CUPON c on c.SELLID = x.IDSELL
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID;

/* Every column of VCUPONS_NEW, for readers that count and sum a few of them
   (the settlement letters): the sale and coupon columns straight from the
   two tables, each directory value, the penalty's МСО and the validator a
   sub-select the server runs only for a reader that names the column.
   VCUPONS and VCUPONS_NEW join all of them for every row, which a reader
   of every column (a register) wants and a count over a year pays for
   many times over. Same values, row for row. */
create view VCUPONS_LAZY (
  IDSELL, SELLDATE, DEPARTUREDATE, IDBSO, BSONAME, SERIA, NUMBER, CUPONNUMBER,
  IDOPERATIONTYPE, IDPAYTYPE, IDCARRYTYPE, IDNUMBER, IDBSOFINE, NUMB1,
  AIRCOMPANYCODE, AIRCOMPANY_PREFICS, PERSONNAME, VALIDATOR, PLACENAME,
  PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER, VPDSERIA, VPDNUMBER,
  FLIGHT, TARIF_CODE, BRONCLASS, NAMECURRENCY, CURS, PERSENT, COMMISION,
  PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, FUEL, FUELP,
  IVU, BACKPAY, BRON, FINE, ITOGO, ITOGOP, VSEGOSPASS,
  K95NUMBER, NOTES, PAYCODE, FIRMNAME, BRONNUMBER, AFES,
  BACKPAYP, BRONP, IVUP, SBORVPD, SBORVPDP, PAYTYPENAME, PERSONCODE)
as
select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO,
       (select b.BSONAME from BSO b where b.IDBSO = s.IDBSO),
       s.BSOSERIA, s.BSONUMBER, c.CUPONNUMBER,
       s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE, s.IDNUMBER, s.IDBSOFINE,
       (select first 1 f.BSONUMBER from SELL f
         where f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE = 4
           and f.IDSELL <> s.IDSELL
         order by f.IDSELL),
       (select a.AIRCOMPANYCODE from AIRCOMPANY a where a.IDAIRCOMPANY = c.AIRID),
       (select a.AIRCOMPANY_PREFICS from AIRCOMPANY a where a.IDAIRCOMPANY = c.AIRID),
       (select p.PERSONNAME from PERSON p where p.IDPERSON = s.IDPERSON),
       coalesce((select first 1 v.VALIDATORNUMBER from VALIDATOR v
                  where v.IDPLACE = s.IDPLACE and v.IDBSO = s.IDBSO
                  order by v.IDVALIDATOR),
                (select pl.VALIDATOR from PLACE pl where pl.PLACE_ID = s.IDPLACE)),
       (select pl.PLACE_NAME from PLACE pl where pl.PLACE_ID = s.IDPLACE),
       (select ps.PASSENGERNAME from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER),
       (select ps.DOCUMENTSERIA from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER),
       (select ps.DOCUMENTNUMBER from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER),
       (select ps.VPDSERIA from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER),
       (select ps.VPDNUMBER from PASSENGER ps where ps.IDPASSENGER = s.PASSENGER),
       c.FLIGHT, c.TARIF_CODE, s.BRONCLASS,
       (select cu.NAMECURRENCY from CURRENCY cu where cu.IDCURRENCY = s.IDCURRENCY), s.CURS,
       c.PERSENT, c.COMMISION,
       c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,
       c.FUEL, c.FUELP, c.IVU, c.BACKPAY, c.BRON, c.FINE, c.ITOGO, c.ITOGP,
       c.VSEGOSPASS,
       coalesce(nullif(trim(c.K95NUMBER), ''), nullif(trim(s.K95NUMBER), '')),
       s.NOTES, s.PAYCODE,
       (select fm.FIRMNAME from PASSENGER ps join FIRM fm on fm.IDFIRM = ps.IDFIRM
         where ps.IDPASSENGER = s.PASSENGER),
       s.BRONNUMBER, c.AFES,
       c.BACKPAYP, c.BRONP, c.IVUP, c.SBORVPD, c.SBORVPDP,
       (select pt.PAYTYPENAME from PAYTYPE pt
         where pt.IDPAYTYPE = coalesce(s.PAYCODE, s.IDPAYTYPE)),
       (select p.PERSONCODE from PERSON p where p.IDPERSON = s.IDPERSON)
  from SELL s
  join CUPON c on c.SELLID = s.IDSELL;

/* One row per penalty operation, keyed by the number of the blank it refers
   to. A penalty is entered with its amount in the fare fields, so FINE is
   the penalty's fare, both parts; TAXRUFINE its tax, both parts. The sums
   are null when both parts are: the server computes a view's expressions
   also for the empty side of an outer join, and a blank without penalty
   must read null there, not 0. */
create view VFINE (
  BSOFINE, SELLDATE, FINE, COMMISION, PERSENT, TAXRUFINE, PAYTYPEFINE, BACKPAYFINE)
as
select s.IDBSOFINE, s.SELLDATE,
       iif(s.PRICE is null and s.PRICEP is null, null,
           coalesce(s.PRICE, 0) + coalesce(s.PRICEP, 0)),
       s.COMMISION, s.PERSENT,
       iif(s.TAXRU is null and s.TAXRUP is null, null,
           coalesce(s.TAXRU, 0) + coalesce(s.TAXRUP, 0)),
       s.IDPAYTYPE, s.BACKPAY
  from SELL s
 where s.IDOPERATIONTYPE = 4;

/* Route points of a sale in route (key) order: the readers join the codes
   in the order the rows come and send no order clause. */
create view VTRACE (IDSELL, CITYCODE)
as
select t.IDSELL, ct.CITYCODE
  from TRACE t
  left join CITY ct on ct.IDCITY = t.CITYFROM
 order by t.IDSELL, t.IDTRACE;

/* One row per custody period of a blank, in custody-key order (the blank
   transfer walks runs of consecutive custody rows in the view's order).
   PERSONNAME is the holder. Written through the triggers below. */
create view VBSOLOG1 (
  IDBSOLOG, IDBSOORDER, BSONAME, SERIA, NUMBER, DATEIN, DATEOUT, SELLDATE, PERSONNAME)
as
select l.IDBSOLOG, l.IDBSOORDER, b.BSONAME, o.SERIA, o.NUMBER,
       l.DATEIN, l.DATEOUT, s.SELLDATE, p.PERSONNAME
  from BSOLOG l
  left join BSOORDER o on o.IDBSOORDER = l.IDBSOORDER
  left join BSO b on b.IDBSO = o.IDBSO
  left join SELL s on s.IDSELL = o.IDSELL
  left join PERSON p on p.IDPERSON = l.IDPERSON
 order by l.IDBSOLOG;

/* Every blank with its time in the warehouse: received (DATEIN) until issued
   to a cashier (DATEOUT; null = still there). */
create view VBSOSKLAD (BSONAME, SERIA, NUMBER, DATEIN, DATEOUT)
as
select b.BSONAME, o.SERIA, o.NUMBER, o.BSODATAIN, o.BSODATAOUT
  from BSOORDER o
  left join BSO b on b.IDBSO = o.IDBSO;

/* Sales of firms (the passenger's firm) summed per firm, day, pay kind,
   operation and blank type. */
create view VSELLFIRM (
  FIRMNAME, SELLDATE, IDPAYTYPE, IDOPERATIONTYPE, IDBSO, COUNTS,
  ITOGO, ITOGP, COMMISION, COMMISIONP, IVU, BRON, BACKPAY, SBORVPD, FUEL, FINE)
as
select fm.FIRMNAME,
       cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       s.IDPAYTYPE, s.IDOPERATIONTYPE, s.IDBSO, count(*),
       sum(s.ITOGO), sum(s.ITOGP), sum(s.COMMISION), sum(s.COMMISIONP),
       sum(s.IVU), sum(s.BRON), sum(s.BACKPAY), sum(s.SBORVPD), sum(s.FUEL), sum(s.FINE)
  from SELL s
  join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER
  join FIRM fm on fm.IDFIRM = ps.IDFIRM
 group by fm.FIRMNAME,
       cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       s.IDPAYTYPE, s.IDOPERATIONTYPE, s.IDBSO;

/* A cashier's day per blank type, operation and pay kind. The view has no
   payment-order columns, so each amount is the whole of both parts, as the
   sale's FUEL already is. */
create view VSELLSDAY (
  SELLDATE, PERSONNAME, BSONAME, OPERATIONNAME, PAYTYPENAME, COUNTS,
  PRICE, TAXRU, AGS, CKS, FUEL, COMMISION, VSEGOSPASS)
as
select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       p.PERSONNAME, b.BSONAME, o.OPERATIONNAME, pt.PAYTYPENAME, count(*),
       sum(coalesce(s.PRICE, 0) + coalesce(s.PRICEP, 0)),
       sum(coalesce(s.TAXRU, 0) + coalesce(s.TAXRUP, 0)),
       sum(coalesce(s.AGS, 0) + coalesce(s.AGSP, 0)),
       sum(coalesce(s.CKS, 0) + coalesce(s.CKSP, 0)),
       sum(s.FUEL), sum(s.COMMISION), sum(s.VSEGOSPASS)
  from SELL s
  left join PERSON p on p.IDPERSON = s.IDPERSON
  left join BSO b on b.IDBSO = s.IDBSO
  left join OPERATIONTYPE o on o.IDOPERATIONTYPE = s.IDOPERATIONTYPE
  left join PAYTYPE pt on pt.IDPAYTYPE = coalesce(s.PAYCODE, s.IDPAYTYPE)
 group by 1, 2, 3, 4, 5;

/* Day sums per cashier from the coupons (the sale's columns fold some
   payment-order parts in; the coupons keep them apart). VSTAT: the office's
   own cashiers; VSTATSUB: sub-agents; VSTATPLACE: every cashier per point of
   sale. Within a day the rows come in the order of the statistics' columns:
   cashier name (VSTATPLACE: point of sale, then cashier name). */
create view VSTAT (
  SELLDATE, PERSONNAME, PRICE, PRICEP, FINE, TAXRU, TAXRUP, CKS, CKSP, AGS, AGSP,
  IVU, IVUP, BACKPAY, BACKPAYP, BRON, BRONP, SBORVPD, SBORVPDP, TAXNDS, FUEL, FUELP)
as
select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       p.PERSONNAME,
       sum(c.PRICE), sum(c.PRICEP), sum(c.FINE), sum(c.TAXRU), sum(c.TAXRUP),
       sum(c.CKS), sum(c.CKSP), sum(c.AGS), sum(c.AGSP), sum(c.IVU), sum(c.IVUP),
       sum(c.BACKPAY), sum(c.BACKPAYP), sum(c.BRON), sum(c.BRONP),
       sum(c.SBORVPD), sum(c.SBORVPDP), sum(c.TAXNDS), sum(c.FUEL), sum(c.FUELP)
  from CUPON c
  join SELL s on s.IDSELL = c.SELLID
  join PERSON p on p.IDPERSON = s.IDPERSON
 where p.SUBMORVEL is null
 group by 1, 2
 order by 1 desc, 2;

create view VSTATSUB (
  SELLDATE, PERSONNAME, PRICE, PRICEP, FINE, TAXRU, TAXRUP, CKS, CKSP, AGS, AGSP,
  IVU, IVUP, BACKPAY, BACKPAYP, BRON, BRONP, SBORVPD, SBORVPDP, TAXNDS, FUEL, FUELP)
as
select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       p.PERSONNAME,
       sum(c.PRICE), sum(c.PRICEP), sum(c.FINE), sum(c.TAXRU), sum(c.TAXRUP),
       sum(c.CKS), sum(c.CKSP), sum(c.AGS), sum(c.AGSP), sum(c.IVU), sum(c.IVUP),
       sum(c.BACKPAY), sum(c.BACKPAYP), sum(c.BRON), sum(c.BRONP),
       sum(c.SBORVPD), sum(c.SBORVPDP), sum(c.TAXNDS), sum(c.FUEL), sum(c.FUELP)
  from CUPON c
  join SELL s on s.IDSELL = c.SELLID
  join PERSON p on p.IDPERSON = s.IDPERSON
 where p.SUBMORVEL is not null
 group by 1, 2
 order by 1 desc, 2;

create view VSTATPLACE (
  SELLDATE, PERSONNAME, PLACENAME, PRICE, PRICEP, FINE, TAXRU, TAXRUP, CKS, CKSP,
  AGS, AGSP, IVU, IVUP, BACKPAY, BACKPAYP, BRON, BRONP, SBORVPD, SBORVPDP,
  TAXNDS, FUEL, FUELP)
as
select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       p.PERSONNAME, pl.PLACE_NAME,
       sum(c.PRICE), sum(c.PRICEP), sum(c.FINE), sum(c.TAXRU), sum(c.TAXRUP),
       sum(c.CKS), sum(c.CKSP), sum(c.AGS), sum(c.AGSP), sum(c.IVU), sum(c.IVUP),
       sum(c.BACKPAY), sum(c.BACKPAYP), sum(c.BRON), sum(c.BRONP),
       sum(c.SBORVPD), sum(c.SBORVPDP), sum(c.TAXNDS), sum(c.FUEL), sum(c.FUELP)
  from CUPON c
  join SELL s on s.IDSELL = c.SELLID
  join PERSON p on p.IDPERSON = s.IDPERSON
  left join PLACE pl on pl.PLACE_ID = s.IDPLACE
 group by 1, 3, 2
 order by 1 desc, 3, 2;

/* Sale sums per day, point of sale and operation. IVU and FUEL are the
   sale's, which hold both parts. */
create view VSTATPLACE_OPER (
  SELLDATE, PLACENAME, IDOPERATIONTYPE, PRICE, PRICEP, TAXRU, TAXRUP,
  AGS, AGSP, CKS, CKSP, IVU, FUEL, VSEGOSPASS)
as
select cast('01.01.1900' as timestamp) + floor(s.SELLDATE - cast('01.01.1900' as timestamp)),
       pl.PLACE_NAME, s.IDOPERATIONTYPE,
       sum(s.PRICE), sum(s.PRICEP), sum(s.TAXRU), sum(s.TAXRUP),
       sum(s.AGS), sum(s.AGSP), sum(s.CKS), sum(s.CKSP),
       sum(s.IVU), sum(s.FUEL), sum(s.VSEGOSPASS)
  from SELL s
  left join PLACE pl on pl.PLACE_ID = s.IDPLACE
 group by 1, 2, 3;

/* One row per sale with the commission percent its rule gives (PERSENT) and
   the percent the sale holds (SELLPERSENT). The rule is chosen as the sale
   window's lookup chooses it:
   - fitting rules: same blank type, not deleted, a percent or a fixed sum,
     tariff type, pay kind and flight either empty or equal to the sale's,
     in force on the sale's day (ENDDATE empty or not later);
   - first pass: the airline and the carriage type, when the sale has them,
     must be named by the rule; the first and second route cities, when
     there are any, must be equal or empty in the rule;
   - second pass, when the first finds nothing: airline, carriage type and
     cities either empty in the rule or equal to the sale's; a sale without
     an airline or a city takes only rules that leave it empty;
   - among fitting rules the first by blank type, airline, carriage type,
     tariff type, pay kind, flight (empty before a value), then the latest
     ENDDATE (an undated rule last); rules equal in all these are taken
     by first city, second city (empty first) and key, so the choice never
     depends on the server's row order.
   A sale without a blank type or tariff type gets no rule: PERSENT is null.
   A fixed-sum rule gives percent 0. A route of one point gives its city as
   both first and second city. A flight that is not a number matches only
   rules without a flight. */
create view VTARIFF (
  IDSELL, SELLDATE, IDTARIFF, IDAIR, IDBSO, BSONUMBER, IDPAYTYPE, IDCARRYTYPE,
  PERSON, PERSENT, SELLPERSENT)
as
select x.IDSELL, x.SELLDATE, x.IDTARIFF, x.IDAIR, x.IDBSO, x.BSONUMBER,
       x.IDPAYTYPE, x.IDCARRYTYPE, x.IDPERSON,
       coalesce(
         (select first 1 r.PERSENT from PERSENT r
           where x.IDTARIFF is not null
             and r.IDBSO = x.IDBSO
             and (x.IDAIR is null or r.IDAIR = x.IDAIR)
             and (x.IDCARRYTYPE is null or r.IDCARRY = x.IDCARRYTYPE)
             and (r.IDTRACE is null or r.IDTRACE = x.IDTARIFF)
             and (r.IDPAY is null or r.IDPAY = x.IDPAYTYPE)
             and (x.FLIGHTTEXT is null or r.FLIGHT is null or r.FLIGHT = x.FLIGHTNO)
             and (r.ENDDATE is null or r.ENDDATE <= x.SALEDAY)
             and r.DELETED is null
             and (x.CITY1 is null or r.IDCITY1 is null or r.IDCITY1 = x.CITY1)
             and (x.CITY2 is null or r.IDCITY2 is null or r.IDCITY2 = x.CITY2)
             and (r.PERSENT <> 0 or r.SUMMA <> 0)
           order by r.IDBSO nulls first, r.IDAIR nulls first, r.IDCARRY nulls first,
                    r.IDTRACE nulls first, r.IDPAY nulls first, r.FLIGHT nulls first,
                    r.ENDDATE desc nulls last, r.IDCITY1 nulls first,
                    r.IDCITY2 nulls first, r.IDPERSENT),
         (select first 1 r.PERSENT from PERSENT r
           where x.IDTARIFF is not null
             and r.IDBSO = x.IDBSO
             and (r.IDAIR is null or r.IDAIR = x.IDAIR)
             and (r.IDCARRY is null or r.IDCARRY = x.IDCARRYTYPE)
             and (r.IDTRACE is null or r.IDTRACE = x.IDTARIFF)
             and (r.IDPAY is null or r.IDPAY = x.IDPAYTYPE)
             and (x.FLIGHTTEXT is null or r.FLIGHT is null or r.FLIGHT = x.FLIGHTNO)
             and (r.ENDDATE is null or r.ENDDATE <= x.SALEDAY)
             and (r.IDCITY1 is null or r.IDCITY1 = x.CITY1)
             and (r.IDCITY2 is null or r.IDCITY2 = x.CITY2)
             and r.DELETED is null
             and (r.PERSENT <> 0 or r.SUMMA <> 0)
           order by r.IDBSO nulls first, r.IDAIR nulls first, r.IDCARRY nulls first,
                    r.IDTRACE nulls first, r.IDPAY nulls first, r.FLIGHT nulls first,
                    r.ENDDATE desc nulls last, r.IDCITY1 nulls first,
                    r.IDCITY2 nulls first, r.IDPERSENT)),
       x.PERSENT
  from (select s.IDSELL, s.SELLDATE, s.IDTARIFF, s.IDAIR, s.IDBSO, s.BSONUMBER,
               s.IDPAYTYPE, s.IDCARRYTYPE, s.IDPERSON, s.PERSENT,
               cast('01.01.1900' as timestamp)
                 + floor(s.SELLDATE - cast('01.01.1900' as timestamp)) as SALEDAY,
               nullif(trim(s.FLIGHT), '') as FLIGHTTEXT,
               case when trim(s.FLIGHT) similar to '[0-9]+'
                    then cast(trim(s.FLIGHT) as integer) end as FLIGHTNO,
               r1.CITYFROM as CITY1,
               coalesce(r2.CITYFROM, r1.CITYFROM) as CITY2
          from SELL s
          left join TRACE r1 on r1.IDTRACE =
               (select first 1 t.IDTRACE from TRACE t where t.IDSELL = s.IDSELL
                 order by t.IDTRACE)
          left join TRACE r2 on r2.IDTRACE =
               (select first 1 skip 1 t.IDTRACE from TRACE t where t.IDSELL = s.IDSELL
                 order by t.IDTRACE)) x;

/* Repair lists: blanks whose link to the sale that used them is missing,
   each with the sale to link (SELLS); IDSELL is the blank's present link.
   The sale that used a blank is the first (lowest key) with its blank type
   and number, and its series where the sale records one.
   VTMP: blanks without a link. VTMP1: blanks linked to a sale that no longer
   exists. VTMPK95: К-95 blanks without a link, whose number a sale records
   as its accompanying К-95 blank. */
create view VTMP (IDBSOORDER, BSONUMBER, NUMBER, SELLS, IDSELL)
as
select o.IDBSOORDER, s.BSONUMBER, o.NUMBER, s.IDSELL, o.IDSELL
  from BSOORDER o
  join SELL s on s.IDSELL =
       (select min(u.IDSELL) from SELL u
         where u.IDBSO = o.IDBSO and u.BSONUMBER = o.NUMBER
           and (coalesce(u.BSOSERIA, '') = '' or u.BSOSERIA = o.SERIA))
 where o.IDSELL is null;

create view VTMP1 (IDBSOORDER, BSONUMBER, NUMBER, SELLS, IDSELL)
as
select o.IDBSOORDER, s.BSONUMBER, o.NUMBER, s.IDSELL, o.IDSELL
  from BSOORDER o
  join SELL s on s.IDSELL =
       (select min(u.IDSELL) from SELL u
         where u.IDBSO = o.IDBSO and u.BSONUMBER = o.NUMBER
           and (coalesce(u.BSOSERIA, '') = '' or u.BSOSERIA = o.SERIA))
 where o.IDSELL is not null
   and not exists (select 1 from SELL g where g.IDSELL = o.IDSELL);

create view VTMPK95 (IDBSOORDER, BSONUMBER, NUMBER, SELLS, IDSELL)
as
select o.IDBSOORDER, s.BSONUMBER, o.NUMBER, s.IDSELL, o.IDSELL
  from BSOORDER o
  join SELL s on s.IDSELL =
       (select min(u.IDSELL) from SELL u where u.K95NUMBER = o.NUMBER)
 where o.IDBSO = 7 and o.IDSELL is null;

/* The accounting view of a cashier's day: one row per sale, with the first
   coupon's departure date (else the sale's) and the names of the first five
   route cities in route order. SELLDATE is the sale's own, as the day list
   that feeds its filter shows it. */
create view VBUHVIEW (
  IDSELL, SELLDATE, PERSONNAME, PAYTYPENAME, AIRCODE, BSONUMBER, DATEDEPART,
  PRICE, TAXRU, AGS, CKS, FUEL, PERSENT, COMMISION, VSEGOSPASS,
  CITYNAME1, CITYNAME2, CITYNAME3, CITYNAME4, CITYNAME5)
as
select s.IDSELL, s.SELLDATE, p.PERSONNAME, pt.PAYTYPENAME, a.AIRCOMPANYCODE,
       s.BSONUMBER,
       coalesce((select first 1 c.DATEDEPART from CUPON c where c.SELLID = s.IDSELL
                  order by c.CUPONNUMBER, c.CUPONID), s.DEPARTUREDATE),
       s.PRICE, s.TAXRU, s.AGS, s.CKS, s.FUEL, s.PERSENT, s.COMMISION, s.VSEGOSPASS,
       (select first 1 skip 0 ct.CITYNAME from TRACE t left join CITY ct on ct.IDCITY = t.CITYFROM
         where t.IDSELL = s.IDSELL order by t.IDTRACE),
       (select first 1 skip 1 ct.CITYNAME from TRACE t left join CITY ct on ct.IDCITY = t.CITYFROM
         where t.IDSELL = s.IDSELL order by t.IDTRACE),
       (select first 1 skip 2 ct.CITYNAME from TRACE t left join CITY ct on ct.IDCITY = t.CITYFROM
         where t.IDSELL = s.IDSELL order by t.IDTRACE),
       (select first 1 skip 3 ct.CITYNAME from TRACE t left join CITY ct on ct.IDCITY = t.CITYFROM
         where t.IDSELL = s.IDSELL order by t.IDTRACE),
       (select first 1 skip 4 ct.CITYNAME from TRACE t left join CITY ct on ct.IDCITY = t.CITYFROM
         where t.IDSELL = s.IDSELL order by t.IDTRACE)
  from SELL s
  left join PERSON p on p.IDPERSON = s.IDPERSON
  left join PAYTYPE pt on pt.IDPAYTYPE = coalesce(s.PAYCODE, s.IDPAYTYPE)
  left join AIRCOMPANY a on a.IDAIRCOMPANY = s.IDAIR;

/* Writes to VBSOLOG1 go to the custody row (BSOLOG) by IDBSOLOG: its key,
   blank, dates and holder. The holder is given by name and must name exactly
   one person (an empty name clears it). The blank type, series, number and
   sale date are read from the blank and its sale; like computed columns they
   take no writes, so a dataset that sends them back unchanged or stale does
   no harm. */
create exception E_BSOLOG1_HOLDER 'No single person has the holder name given for the custody row';

set term ^ ;

create trigger VBSOLOG1_BI for VBSOLOG1 before insert as
declare variable holder integer;
begin
  holder = null;
  if (new.PERSONNAME is not null) then
  begin
    if ((select count(*) from PERSON where PERSONNAME = new.PERSONNAME) <> 1) then
      exception E_BSOLOG1_HOLDER;
    select IDPERSON from PERSON where PERSONNAME = new.PERSONNAME into :holder;
  end
  insert into BSOLOG (IDBSOLOG, IDBSOORDER, IDPERSON, DATEIN, DATEOUT)
  values (coalesce(new.IDBSOLOG, gen_id(GEN_BSOLOG_ID, 1)), new.IDBSOORDER, :holder,
          new.DATEIN, new.DATEOUT);
end^

create trigger VBSOLOG1_BU for VBSOLOG1 before update as
declare variable holder integer;
begin
  if (new.PERSONNAME is distinct from old.PERSONNAME) then
  begin
    holder = null;
    if (new.PERSONNAME is not null) then
    begin
      if ((select count(*) from PERSON where PERSONNAME = new.PERSONNAME) <> 1) then
        exception E_BSOLOG1_HOLDER;
      select IDPERSON from PERSON where PERSONNAME = new.PERSONNAME into :holder;
    end
    update BSOLOG set IDPERSON = :holder where IDBSOLOG = old.IDBSOLOG;
  end
  update BSOLOG
     set IDBSOLOG = new.IDBSOLOG, IDBSOORDER = new.IDBSOORDER,
         DATEIN = new.DATEIN, DATEOUT = new.DATEOUT
   where IDBSOLOG = old.IDBSOLOG;
end^

create trigger VBSOLOG1_BD for VBSOLOG1 before delete as
begin
  delete from BSOLOG where IDBSOLOG = old.IDBSOLOG;
end^

set term ; ^
