/* Views and triggers as earlier versions of the program made them, each
   text that a version's scripts held and the schema scripts hold no more.

   The start's upgrade replaces a view or trigger of the schema scripts only
   where the database holds one of these texts (or lacks it): a text found
   nowhere here is a newer version's or the office's own, and is left as it
   is. A change of a view or trigger in the schema scripts adds its text
   before the change here, and raises the schema's version.

   Only the text after AS is compared, with every run of blanks as one. */

set term ^ ;

/* VCUPONS */
create view VCUPONS (
  IDSELL, SELLDATE, DEPARTUREDATE, IDBSO, BSONAME, SERIA, NUMBER, CUPONNUMBER,
  IDOPERATIONTYPE, IDPAYTYPE, IDCARRYTYPE, IDNUMBER, IDBSOFINE, NUMB1,
  AIRCOMPANYCODE, AIRCOMPANY_PREFICS, PERSONNAME, VALIDATOR, PLACENAME,
  PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER, VPDSERIA, VPDNUMBER,
  FLIGHT, TARIF_CODE, BRONCLASS, NAMECURRENCY, CURS, PERSENT, COMMISION,
  PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, FUEL, FUELP,
  IVU, BACKPAY, BRON, FINE, ITOGO, ITOGOP, VSEGOSPASS)
as
select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO, b.BSONAME,
       s.BSOSERIA, s.BSONUMBER, c.CUPONNUMBER,
       s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE, s.IDNUMBER, s.IDBSOFINE,
       (select first 1 f.BSONUMBER from SELL f
         where f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE = 4
           and f.IDSELL <> s.IDSELL
         order by f.IDSELL),
       a.AIRCOMPANYCODE, a.AIRCOMPANY_PREFICS, p.PERSONNAME,
       coalesce((select first 1 v.VALIDATORNUMBER from VALIDATOR v
                  where v.IDPLACE = s.IDPLACE and v.IDBSO = s.IDBSO
                  order by v.IDVALIDATOR), pl.VALIDATOR),
       pl.PLACE_NAME,
       ps.PASSENGERNAME, ps.DOCUMENTSERIA, ps.DOCUMENTNUMBER, ps.VPDSERIA, ps.VPDNUMBER,
       c.FLIGHT, c.TARIF_CODE, s.BRONCLASS, cu.NAMECURRENCY, s.CURS,
       c.PERSENT, c.COMMISION,
       c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,
       c.FUEL, c.FUELP, c.IVU, c.BACKPAY, c.BRON, c.FINE, c.ITOGO, c.ITOGP,
       c.VSEGOSPASS
  from CUPON c
  join SELL s on s.IDSELL = c.SELLID
  left join BSO b on b.IDBSO = s.IDBSO
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID
  left join PERSON p on p.IDPERSON = s.IDPERSON
  left join PLACE pl on pl.PLACE_ID = s.IDPLACE
  left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER
  left join CURRENCY cu on cu.IDCURRENCY = s.IDCURRENCY^

/* VCUPONS */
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
                                  and e.IDSELL <> s.IDSELL and e.IDSELL < f.IDSELL)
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
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID^

/* VCUPONS */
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
          left join SELL f on f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE + 0 = 4
               and f.IDSELL <> s.IDSELL
               and not exists (select 1 from SELL e
                                where e.IDBSOFINE = s.BSONUMBER and e.IDOPERATIONTYPE + 0 = 4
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
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID^

/* VCUPONS_LAZY */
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
         where f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE + 0 = 4
           and f.IDSELL <> s.IDSELL
         order by f.IDSELL + 0),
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
  join CUPON c on c.SELLID = s.IDSELL^

/* VCUPONS_NEW */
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
select s.IDSELL, s.SELLDATE, s.DEPARTUREDATE, s.IDBSO, b.BSONAME,
       s.BSOSERIA, s.BSONUMBER, c.CUPONNUMBER,
       s.IDOPERATIONTYPE, s.IDPAYTYPE, s.IDCARRYTYPE, s.IDNUMBER, s.IDBSOFINE,
       (select first 1 f.BSONUMBER from SELL f
         where f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE = 4
           and f.IDSELL <> s.IDSELL
         order by f.IDSELL),
       a.AIRCOMPANYCODE, a.AIRCOMPANY_PREFICS, p.PERSONNAME,
       coalesce((select first 1 v.VALIDATORNUMBER from VALIDATOR v
                  where v.IDPLACE = s.IDPLACE and v.IDBSO = s.IDBSO
                  order by v.IDVALIDATOR), pl.VALIDATOR),
       pl.PLACE_NAME,
       ps.PASSENGERNAME, ps.DOCUMENTSERIA, ps.DOCUMENTNUMBER, ps.VPDSERIA, ps.VPDNUMBER,
       c.FLIGHT, c.TARIF_CODE, s.BRONCLASS, cu.NAMECURRENCY, s.CURS,
       c.PERSENT, c.COMMISION,
       c.PRICE, c.PRICEP, c.TAXRU, c.TAXRUP, c.AGS, c.AGSP, c.CKS, c.CKSP,
       c.FUEL, c.FUELP, c.IVU, c.BACKPAY, c.BRON, c.FINE, c.ITOGO, c.ITOGP,
       c.VSEGOSPASS,
       coalesce(nullif(trim(c.K95NUMBER), ''), nullif(trim(s.K95NUMBER), '')),
       s.NOTES, s.PAYCODE, fm.FIRMNAME, s.BRONNUMBER, c.AFES,
       c.BACKPAYP, c.BRONP, c.IVUP, c.SBORVPD, c.SBORVPDP,
       pt.PAYTYPENAME, p.PERSONCODE
  from CUPON c
  join SELL s on s.IDSELL = c.SELLID
  left join BSO b on b.IDBSO = s.IDBSO
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID
  left join PERSON p on p.IDPERSON = s.IDPERSON
  left join PLACE pl on pl.PLACE_ID = s.IDPLACE
  left join PASSENGER ps on ps.IDPASSENGER = s.PASSENGER
  left join FIRM fm on fm.IDFIRM = ps.IDFIRM
  left join CURRENCY cu on cu.IDCURRENCY = s.IDCURRENCY
  left join PAYTYPE pt on pt.IDPAYTYPE = coalesce(s.PAYCODE, s.IDPAYTYPE)^

/* VCUPONS_NEW */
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
                                  and e.IDSELL <> s.IDSELL and e.IDSELL < f.IDSELL)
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
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID^

/* VCUPONS_NEW */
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
          left join SELL f on f.IDBSOFINE = s.BSONUMBER and f.IDOPERATIONTYPE + 0 = 4
               and f.IDSELL <> s.IDSELL
               and not exists (select 1 from SELL e
                                where e.IDBSOFINE = s.BSONUMBER and e.IDOPERATIONTYPE + 0 = 4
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
  left join AIRCOMPANY a on a.IDAIRCOMPANY = c.AIRID^

/* VFINE: its sums 0, not null, for a blank without penalty */
create view VFINE (
  BSOFINE, SELLDATE, FINE, COMMISION, PERSENT, TAXRUFINE, PAYTYPEFINE, BACKPAYFINE)
as
select s.IDBSOFINE, s.SELLDATE,
       coalesce(s.PRICE, 0) + coalesce(s.PRICEP, 0),
       s.COMMISION, s.PERSENT,
       coalesce(s.TAXRU, 0) + coalesce(s.TAXRUP, 0),
       s.IDPAYTYPE, s.BACKPAY
  from SELL s
 where s.IDOPERATIONTYPE = 4^

/* VSTATPLACE */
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
 group by 1, 2, 3
 order by 1 desc, 3, 2^

/* VTARIFF */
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
                    r.ENDDATE desc nulls last),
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
                    r.ENDDATE desc nulls last)),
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
                 order by t.IDTRACE)) x^

/* BSOORDER_PERIOD_LOCK: it refused the exchange import too */
create trigger BSOORDER_PERIOD_LOCK for BSOORDER active before update position 0 as
begin
  if (old.CLOSED = 1 and (
      new.IDBSOORDER is distinct from old.IDBSOORDER or
      new.IDBSO is distinct from old.IDBSO or
      new.SERIA is distinct from old.SERIA or
      new.NUMBER is distinct from old.NUMBER or
      new.BSODATAIN is distinct from old.BSODATAIN or
      new.BSODATAOUT is distinct from old.BSODATAOUT or
      (old.IDSELL is not null and (
        new.IDSELL is distinct from old.IDSELL or
        new.IDPERSON is distinct from old.IDPERSON)))) then
    exception E_PERIOD_CLOSED
      'Бланк ' || trim(coalesce(old.SERIA, '') || ' ' || coalesce(old.NUMBER, ''))
      || ' выдан в закрытом периоде: изменения запрещены. '
      || 'Чтобы его изменить, откройте период.';
end^

/* SELL_PERIOD_LOCK: it refused the exchange import too */
create trigger SELL_PERIOD_LOCK for SELL active before update position 0 as
begin
  if (old.CLOSED = 1 and (
      new.IDSELL is distinct from old.IDSELL or
      new.IDBSO is distinct from old.IDBSO or
      new.IDTARIFF is distinct from old.IDTARIFF or
      new.IDCARRYTYPE is distinct from old.IDCARRYTYPE or
      new.IDPAYTYPE is distinct from old.IDPAYTYPE or
      new.IDPERSON is distinct from old.IDPERSON or
      new.IDOPERATIONTYPE is distinct from old.IDOPERATIONTYPE or
      new.IDBSOEXCHANGE is distinct from old.IDBSOEXCHANGE or
      new.IDAIR is distinct from old.IDAIR or
      new.PASSENGER is distinct from old.PASSENGER or
      new.SELLDATE is distinct from old.SELLDATE or
      new.DEPARTUREDATE is distinct from old.DEPARTUREDATE or
      new.K95NUMBER is distinct from old.K95NUMBER or
      new.FIRM is distinct from old.FIRM or
      new.DOCTYPE is distinct from old.DOCTYPE or
      new.BSOSERIA is distinct from old.BSOSERIA or
      new.BSONUMBER is distinct from old.BSONUMBER or
      new.IDBSOFINE is distinct from old.IDBSOFINE or
      new.PERSENT is distinct from old.PERSENT or
      new.FIRSTDATE is distinct from old.FIRSTDATE or
      new.DOVERENNOST is distinct from old.DOVERENNOST or
      new.COMMISION is distinct from old.COMMISION or
      new.TAXRU is distinct from old.TAXRU or
      new.CKS is distinct from old.CKS or
      new.AGS is distinct from old.AGS or
      new.IVU is distinct from old.IVU or
      new.BACKPAY is distinct from old.BACKPAY or
      new.TAXNDS is distinct from old.TAXNDS or
      new.PRICE is distinct from old.PRICE or
      new.BRON is distinct from old.BRON or
      new.FINE is distinct from old.FINE or
      new.ITOGO is distinct from old.ITOGO or
      new.VSEGO is distinct from old.VSEGO or
      new.SBORVPD is distinct from old.SBORVPD or
      new.VSEGOSPASS is distinct from old.VSEGOSPASS or
      new.NOTES is distinct from old.NOTES or
      new.FLIGHT is distinct from old.FLIGHT or
      new.TARIF_CODE is distinct from old.TARIF_CODE or
      new.PRICEP is distinct from old.PRICEP or
      new.TAXRUP is distinct from old.TAXRUP or
      new.CKSP is distinct from old.CKSP or
      new.AGSP is distinct from old.AGSP or
      new.ITOGP is distinct from old.ITOGP or
      new.IDPLACE is distinct from old.IDPLACE or
      new.COMMISIONP is distinct from old.COMMISIONP or
      new.FUEL is distinct from old.FUEL or
      new.AFES is distinct from old.AFES or
      new.IVUP is distinct from old.IVUP or
      new.CPUI is distinct from old.CPUI or
      new.BRONCLASS is distinct from old.BRONCLASS or
      new.CURS is distinct from old.CURS or
      new.IDCURRENCY is distinct from old.IDCURRENCY or
      new.NDS is distinct from old.NDS or
      new.IDNUMBER is distinct from old.IDNUMBER or
      new.BRONNUMBER is distinct from old.BRONNUMBER or
      new.PAYCODE is distinct from old.PAYCODE or
      new.TRACE_RZD is distinct from old.TRACE_RZD or
      new.IDPKP is distinct from old.IDPKP or
      new.IDCOUNTRY is distinct from old.IDCOUNTRY)) then
    exception E_PERIOD_CLOSED
      'Продажа № ' || old.IDSELL || ' относится к закрытому периоду: изменения запрещены. '
      || 'Чтобы ее изменить, откройте период.';
end^

set term ; ^
