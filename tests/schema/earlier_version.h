#pragma once
// What makes a new database one of an earlier version: the statements that
// take away what the schema added since (the record of its version, the
// amounts kept as given, the saves' marks, Pelmora's tables, an index, a
// view), put back the pay-kind check it dropped, and write a view and a
// trigger as an earlier version wrote them. Beside it, what an office or a
// newer version may have made of the same objects.

#include <string>
#include <vector>

namespace schema_test {

// An earlier version recorded no version of its schema.
inline const std::string kNoVersion = "drop table SCHEMAVERSION";

inline const std::vector<std::string> kEarlierVersion = {
    kNoVersion,
    "drop table GIVENAMOUNT",
    "drop table SALESAVEMARK",
    "drop index IX_SELL_IDPAYTYPE_SELLDATE",
    "drop view VCUPONS_LAZY",
    "drop table AMADEUS",
    "drop table IMPORT",
    "drop generator GEN_AMADEUS_ID",
    "alter table PAYTYPE add constraint CK_PAYTYPE_CODE_IS_KEY check (PAYCODE = IDPAYTYPE)",
    // Its sums were 0, not null, for a blank without penalty.
    "create or alter view VFINE (\n"
    "  BSOFINE, SELLDATE, FINE, COMMISION, PERSENT, TAXRUFINE, PAYTYPEFINE, BACKPAYFINE)\n"
    "as\n"
    "select s.IDBSOFINE, s.SELLDATE,\n"
    "       coalesce(s.PRICE, 0) + coalesce(s.PRICEP, 0),\n"
    "       s.COMMISION, s.PERSENT,\n"
    "       coalesce(s.TAXRU, 0) + coalesce(s.TAXRUP, 0),\n"
    "       s.IDPAYTYPE, s.BACKPAY\n"
    "  from SELL s\n"
    " where s.IDOPERATIONTYPE = 4",
    // It refused the exchange import too.
    "create or alter trigger BSOORDER_PERIOD_LOCK for BSOORDER active before update position 0 as\n"
    "begin\n"
    "  if (old.CLOSED = 1 and (\n"
    "      new.IDBSOORDER is distinct from old.IDBSOORDER or\n"
    "      new.IDBSO is distinct from old.IDBSO or\n"
    "      new.SERIA is distinct from old.SERIA or\n"
    "      new.NUMBER is distinct from old.NUMBER or\n"
    "      new.BSODATAIN is distinct from old.BSODATAIN or\n"
    "      new.BSODATAOUT is distinct from old.BSODATAOUT or\n"
    "      (old.IDSELL is not null and (\n"
    "        new.IDSELL is distinct from old.IDSELL or\n"
    "        new.IDPERSON is distinct from old.IDPERSON)))) then\n"
    "    exception E_PERIOD_CLOSED\n"
    "      'Бланк ' || trim(coalesce(old.SERIA, '') || ' ' || coalesce(old.NUMBER, ''))\n"
    "      || ' выдан в закрытом периоде: изменения запрещены. '\n"
    "      || 'Чтобы его изменить, откройте период.';\n"
    "end",
};

// The blank's period lock with a line an office added: changes of a blank
// stamped.
inline const std::string kOfficesTrigger =
    "create or alter trigger BSOORDER_PERIOD_LOCK for BSOORDER active before update position 0 as\n"
    "begin\n"
    "  new.DATE_CHANGE = 'now';\n"
    "  if (old.CLOSED = 1 and\n"
    "      rdb$get_context('USER_TRANSACTION', 'MV_EXCHANGE_IMPORT') is distinct from '1' and (\n"
    "      new.IDBSOORDER is distinct from old.IDBSOORDER or\n"
    "      new.IDBSO is distinct from old.IDBSO or\n"
    "      new.SERIA is distinct from old.SERIA or\n"
    "      new.NUMBER is distinct from old.NUMBER or\n"
    "      new.BSODATAIN is distinct from old.BSODATAIN or\n"
    "      new.BSODATAOUT is distinct from old.BSODATAOUT or\n"
    "      (old.IDSELL is not null and (\n"
    "        new.IDSELL is distinct from old.IDSELL or\n"
    "        new.IDPERSON is distinct from old.IDPERSON)))) then\n"
    "    exception E_PERIOD_CLOSED\n"
    "      'Бланк ' || trim(coalesce(old.SERIA, '') || ' ' || coalesce(old.NUMBER, ''))\n"
    "      || ' выдан в закрытом периоде: изменения запрещены. '\n"
    "      || 'Чтобы его изменить, откройте период.';\n"
    "end";

// The penalties' view as a newer version makes it: a ninth column.
inline const std::string kNewerView =
    "create or alter view VFINE (\n"
    "  BSOFINE, SELLDATE, FINE, COMMISION, PERSENT, TAXRUFINE, PAYTYPEFINE, BACKPAYFINE, IDSELL)\n"
    "as\n"
    "select s.IDBSOFINE, s.SELLDATE,\n"
    "       iif(s.PRICE is null and s.PRICEP is null, null,\n"
    "           coalesce(s.PRICE, 0) + coalesce(s.PRICEP, 0)),\n"
    "       s.COMMISION, s.PERSENT,\n"
    "       iif(s.TAXRU is null and s.TAXRUP is null, null,\n"
    "           coalesce(s.TAXRU, 0) + coalesce(s.TAXRUP, 0)),\n"
    "       s.IDPAYTYPE, s.BACKPAY, s.IDSELL\n"
    "  from SELL s\n"
    " where s.IDOPERATIONTYPE = 4";

// What a newer version adds beside it: a table, and the record of its version.
inline const std::vector<std::string> kNewerVersion = {
    kNewerView,
    "create table SELLNOTE (IDSELL integer not null, NOTE varchar(200))",
    "insert into SCHEMAVERSION (VERSION) values (2)",
};

}  // namespace schema_test
