/* The period lock, kept by the database itself.

   Closing a period sets CLOSED to 1 on its sales (by SELLDATE) and on the
   blanks issued in it (by BSODATAOUT); opening sets it back to 0. While a
   row is closed, no window or script can change what it records: an update
   that would is refused with the message below, so a closed sale cannot be
   rewritten through any window that saves it.

   What stays possible on a closed row:
   - CLOSED itself (opening the period; closing it again);
   - the replication stamps REP_ID, DATE_CHANGE, DATE_REP (the data export
     stamps closed rows it sends);
   - on a blank not yet used by a sale: its holder and its sale, so a blank
     issued in a closed period can still be handed on and sold afterwards;
   - everything, in the transaction of an exchange import. Every row an
     office exports is closed by the export, so a peer's correction, or the
     echo of a row sent earlier, always arrives over a closed row; the
     import overwrites it as the peer sent it. The importer marks its own
     transaction with the context variable MV_EXCHANGE_IMPORT = '1'
     (namespace USER_TRANSACTION): it lives only as long as that
     transaction, no other connection or transaction sees it, and nothing
     but the import code sets it.
   Deleting is not refused: archiving removes old, closed rows. */

create exception E_PERIOD_CLOSED 'The row lies in a closed period and cannot be changed';

set term ^ ;

create trigger SELL_PERIOD_LOCK for SELL active before update position 0 as
begin
  if (old.CLOSED = 1 and
      rdb$get_context('USER_TRANSACTION', 'MV_EXCHANGE_IMPORT') is distinct from '1' and (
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

create trigger BSOORDER_PERIOD_LOCK for BSOORDER active before update position 0 as
begin
  if (old.CLOSED = 1 and
      rdb$get_context('USER_TRANSACTION', 'MV_EXCHANGE_IMPORT') is distinct from '1' and (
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

set term ; ^
