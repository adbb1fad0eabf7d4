// The registers on numbered templates on the fixture database with the
// documents of May (so the fixture's March rows stay out): every variant's
// rows in order, their numbers and each column's value and kind.
#include <gtest/gtest.h>

#include <functional>

#include "reports/common/report_run.h"
#include "reports/registers/numbered_registers.h"
#include "tests/reports/common/report_test_support.h"

namespace {

using namespace reports;
using report_test::Cell;
using workbook::CellValue;

const CellValue kEmpty;

using report_test::join;
using report_test::row;

// The hour defaults to 0, which suits the departure dates, stored without a time. Sale dates need
// theirs, so may(4, 10) stands for a sale at 10:00 on 4 May. Minutes cannot be given; the
// penalties entered at 10:05 and 10:06 are not compared by date.
CellValue may(int day, int hour = 0) { return report_test::date(day, 5, hour); }

// The clearing house's blanks (type 2) in May: two voids (cash, cash by
// proxy), an exchange of a penalised blank with a penalty of its own, a
// sale of route MOW-LED-AER by the airline "O'K", a free ticket, a sale
// paid by military voucher without a series, the refund of the first sale
// (two coupons) with two penalties on its blank, a refund without penalty.
const char* const kTkpDocuments[] = {
    "insert into AIRCOMPANY (IDAIRCOMPANY, AIRCOMPANYNAME, AIRCOMPANYCODE) values (40, 'Окей', 'O''K')",
    "insert into PASSENGER (IDPASSENGER, PASSENGERNAME, DOCUMENTSERIA, DOCUMENTNUMBER, VPDSERIA, VPDNUMBER)"
    " values (3206, 'Петров П.П.', 'АБ', '123456', 'ВП', '0042')",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3201, 2, 2, 1, 1, 3, '03.05.2024 10:00', '0200003201')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32011, 3201, 1, 0, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3202, 2, 5, 5, 5, 3, '03.05.2024 11:00', '0200003202')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32021, 3202, 1, 0, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE) values (3203, 2, 2, 1, 1, 6, '06.05.2024 10:00', '0200003203', '0200003204')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PERSENT, COMMISION, TAXRU, CKS, ITOGO)"
    " values (32031, 3203, 1, 200, 3, 6, 10, 1.5, 200)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER) values (3204, 2, 2, 1, 1, 1, '04.05.2024 09:00', '10.05.2024', '0200003204')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PERSENT, COMMISION, TAXRU, AGS, CKS, FUEL,"
    " ITOGO, ITOGP) values (32041, 3204, 40, 1, 900, 5, 45.5, 60, 10, 30, 5, 1000, 0)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (32041, 1, 3204)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (32042, 2, 3204)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (32043, 3, 3204)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3205, 2, null, 1, 1, 5, '05.05.2024 09:00', '0200003205')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32051, 3205, 1, 0, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, PASSENGER) values (3206, 2, 2, 3, 3, 1, '07.05.2024 09:00', '12.05.2024', '0200003206', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, FUEL, ITOGO, ITOGP)"
    " values (32061, 3206, 1, 700, 50, 2, 600, 100)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3207, 2, 2, 1, 1, 2, '20.05.2024 10:00', '0200003204')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PERSENT, COMMISION, TAXRU, AGS, CKS, FUEL,"
    " ITOGO) values (32071, 3207, 40, 1, -1234.56, 5, -12.345, 2.5, 0, -3.339, -4, -600)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, COMMISION, ITOGO)"
    " values (32072, 3207, 40, 2, -100, 0, -400)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3208, 2, 2, 1, 1, 4, '20.05.2024 10:05', '0200003208', '0200003204', 100)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32081, 3208, 1, 100, 100)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3209, 2, 2, 1, 1, 4, '21.05.2024 10:00', '0200003209', '0200003204', 50)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32091, 3209, 1, 50, 50)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3210, 2, 2, 1, 1, 2, '22.05.2024 10:00', '0200003210')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, ITOGO) values (32101, 3210, 1, -500, 3.5, -300)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3211, 2, 2, 1, 1, 4, '23.05.2024 10:00', '0200003211', '0200003203', 20)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (32111, 3211, 1, 20, 20)",
};

// Орисант's blank type 1 in May beside the clearing house's: a sale with a
// series and payment-order parts, the refund of its blank without series,
// and a sale of blank type 13.
const char* const kOrisantDocuments[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSOSERIA,"
    " BSONUMBER) values (3301, 1, 2, 7, 7, 1, '02.05.2024 10:00', 'АБВ', '0100003301')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, CKS, CKSP, PERSENT,"
    " COMMISION, FUEL) values (33011, 3301, 1, 1000, 200, 100, 20, 5, 1, 3, 2, 6, 60, 7)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3302, 1, 2, 1, 1, 2, '15.05.2024 10:00', '0100003301')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRUP, AGS, CKS, CKSP, PERSENT, COMMISION)"
    " values (33021, 3302, 1, -1500.75, 0, -30, -2.349, -10.555, -1, 6, -45.678)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3303, 13, 2, 1, 1, 1, '02.05.2024 11:00', '1300003303')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (33031, 3303, 1, 10)",
};

// Самара's blank type 3 in May: a domestic sale of route MOW-LED, a void
// of МВЛ, an international sale, a sale without carriage type, the refund
// of the first sale, an exchange whose blank has two penalties, and an
// international sale paid by military voucher.
const char* const kSamaraDocuments[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER) values (3401, 3, 2, 1, 1, 1, '08.05.2024 10:00', '18.05.2024', '0300003401')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, AGS, CKS, COMMISION, FUEL)"
    " values (34011, 3401, 1, 1000, 100, 50, 25, 60, 9)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (34011, 1, 3401)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (34012, 2, 3401)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3402, 3, 1, 1, 1, 3, '08.05.2024 11:00', '0300003402')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (34021, 3402, 1, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3403, 3, 3, 1, 1, 1, '09.05.2024 10:00', '0300003403')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (34031, 3403, 1, 500)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3409, 3, null, 1, 1, 1, '09.05.2024 11:00', '0300003409')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (34091, 3409, 1, 90)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3404, 3, 2, 1, 1, 2, '20.05.2024 10:00', '0300003401')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, CKS, AGS, FUEL) values (34041, 3404, 1, -1000, -10.5, -5, -200)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE) values (3405, 3, 2, 1, 1, 6, '21.05.2024 10:00', '0300003405', '0300003401')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (34051, 3405, 1, 300)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3406, 3, 2, 1, 1, 4, '22.05.2024 10:00', '0300003406', '0300003405', 30)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3407, 3, 2, 1, 1, 4, '23.05.2024 10:00', '0300003407', '0300003405', 12)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSOSERIA,"
    " BSONUMBER) values (3408, 3, 3, 3, 3, 1, '10.05.2024 10:00', 'ЖД', '0300003408')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (34081, 3408, 1, 400)",
};

// Дальавиа's blank type 9 in May: a sale of route MOW-LED-AER paid in cash
// by proxy, an exchange by transfer, a sale by military voucher of the same
// route without departure date, the refund of the first sale, a void, an
// МВЛ sale of carriage type 5.
const char* const kX8Documents[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3501, 9, 2, 5, 5, 1, '04.05.2024 10:00', '0900003501')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, PRICEP, TAXRU, TAXRUP, AGS, AGSP, FUEL, CKS, CKSP,"
    " PERSENT, COMMISION, TARIF_CODE, FLIGHT) values (35011, 3501, 1, 1000, 100, 50, 5, 10, 1, 20, 7, 3, 5, 50,"
    " 'YOW', 'X801')",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35011, 1, 3501)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35012, 2, 3501)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35013, 3, 3501)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3502, 9, 2, 2, 2, 6, '05.05.2024 10:00', '0900003502')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (35021, 3502, 1, 200)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " PASSENGER) values (3503, 9, 2, 3, 3, 1, '06.05.2024 10:00', '0900003503', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, ITOGO) values (35031, 3503, 1, 300, 300)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35031, 1, 3503)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35032, 2, 3503)",
    "insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (35033, 3, 3503)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3504, 9, 2, 1, 1, 2, '20.05.2024 10:00', '0900003501')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, COMMISION) values (35041, 3504, 1, -1000, -200, -50)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3505, 9, 2, 1, 1, 3, '07.05.2024 10:00', '0900003505')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (35051, 3505, 1, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3506, 9, 5, 1, 1, 1, '08.05.2024 10:00', '0900003506')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (35061, 3506, 1, 60)",
};

// КрасЭйр's blank type 11 in May: a ВВЛ sale of two coupons whose sale
// holds the whole amount, a sale without carriage type, an МВЛ sale alone
// on the 12th, an international sale, the refund of the first sale with a
// penalty and a back pay, an exchange, and a sale of two coupons by voucher.
const char* const kKrasairDocuments[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, PRICE,"
    " TAXRU) values (3601, 11, 2, 1, 1, 1, '04.05.2024 10:00', '1100003601', 1000, 100)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PERSENT, FLIGHT, TARIF_CODE, PRICE, TAXRU, AGS, CKS, COMMISION)"
    " values (36011, 3601, 1, 5, 'K1', 'Y', 600, 60, 6, 3, 30)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PERSENT, FLIGHT, PRICE, TAXRU)"
    " values (36012, 3601, 2, 5, 'K2', 400, 40)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3602, 11, null, 1, 1, 1, '05.05.2024 10:00', '1100003602')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (36021, 3602, 1, 100)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3603, 11, 1, 1, 1, 1, '12.05.2024 10:00', '1100003603')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (36031, 3603, 1, 200)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3604, 11, 3, 1, 1, 1, '05.05.2024 11:00', '1100003604')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (36041, 3604, 1, 300)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3605, 11, 2, 1, 1, 2, '20.05.2024 10:00', '1100003601')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU, AGS, BACKPAY, COMMISION, PERSENT, FUEL)"
    " values (36051, 3605, 1, -600, -60, -6, -10, -30, 5, -3)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE) values (3606, 11, 2, 1, 1, 4, '20.05.2024 10:05', '1100003606', '1100003601', 25)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE, TAXRU) values (3607, 11, 2, 1, 1, 6, '21.05.2024 10:00', '1100003607', '1100003601', 500, 50)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, TARIF_CODE, FINE) values (36071, 3607, 1, 'Y', 12)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " PASSENGER) values (3608, 11, 3, 3, 3, 1, '06.05.2024 10:00', '1100003608', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, FLIGHT, PRICE, COMMISION) values (36081, 3608, 1, 'K8', 100, 5)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, FLIGHT, PRICE) values (36082, 3608, 2, 'K9', 50)",
};

// ДАЛ's blank type 4 in May: a sale of "O'K", a void by voucher, a refund
// with two penalties, refunds by offset and by voucher, a sale by offset of
// two coupons, a sale and its refund of pay kind КР, a sale of carriage 5.
const char* const kDalDocuments[] = {
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3701, 4, 2, 1, 1, 1, '04.05.2024 10:00', '0400003701')",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE, PERSENT, COMMISION, TAXRU, CKS)"
    " values (37011, 3701, 40, 1, 1000, 5, 50, 100, 10)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, PASSENGER) values (3702, 4, 2, 3, 3, 3, '05.05.2024 10:00', '15.05.2024', '0400003702', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (37021, 3702, 1, 0)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3703, 4, 2, 1, 1, 2, '20.05.2024 10:00', '0400003701')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, COMMISION, TAXRU, CKS, PERSENT)"
    " values (37031, 3703, 1, -1234.567, -12.349, -100.555, -5, 5)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE, COMMISION, PERSENT) values (3704, 4, 2, 1, 1, 4, '20.05.2024 10:05', '0400003704',"
    " '0400003701', 40, 4, 10)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " IDBSOFINE, PRICE, COMMISION, PERSENT) values (3705, 4, 2, 1, 1, 4, '20.05.2024 10:06', '0400003705',"
    " '0400003701', 60, 6, 10)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3706, 4, 2, 4, 4, 2, '21.05.2024 10:00', '0400003706')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, COMMISION, TAXRU) values (37061, 3706, 1, -500, -12.349, -20)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, PASSENGER) values (3707, 4, 2, 3, 3, 2, '22.05.2024 10:00', '25.05.2024', '0400003707', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE, TAXRU) values (37071, 3707, 1, -300, -30)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER, FIRM,"
    " PRICE, TAXRU) values (3708, 4, 2, 4, 4, 1, '06.05.2024 10:00', '0400003708', 'Рога', 700, 70)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (37081, 3708, 40, 1, 400)",
    "insert into CUPON (CUPONID, SELLID, AIRID, CUPONNUMBER, PRICE) values (37082, 3708, 40, 2, 300)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, DEPARTUREDATE,"
    " BSONUMBER, PASSENGER) values (3709, 4, 2, 6, 6, 1, '07.05.2024 10:00', '12.05.2024', '0400003709', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (37091, 3709, 1, 800)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER,"
    " PASSENGER) values (3710, 4, 2, 6, 6, 2, '23.05.2024 10:00', '0400003709', 3206)",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (37101, 3710, 1, -800)",
    "insert into SELL (IDSELL, IDBSO, IDCARRYTYPE, IDPAYTYPE, PAYCODE, IDOPERATIONTYPE, SELLDATE, BSONUMBER)"
    " values (3711, 4, 5, 1, 1, 1, '08.05.2024 10:00', '0400003711')",
    "insert into CUPON (CUPONID, SELLID, CUPONNUMBER, PRICE) values (37111, 3711, 1, 5)",
};

// The choices a register is run with, off or empty unless a case says otherwise. The cases fill it
// by position, so {false, false, "O'K"} sets the airline and leaves the rest at their defaults. A
// field inserted in the middle would change what the later values mean, and where the types
// convert the compiler would not object.
struct Settings {
    // Turns on the fuel column where a register has one. TkpRefund runs with it and has -4 in N7;
    // TkpRefundWithoutFuel has another caption in N5 and nothing in N7. In the section register
    // the rows lose the column when it is off, but the totals row still comes to 5 + 2 - 4 = 3 in
    // J.
    bool fuel = false;
    bool afes = false;
    // An airline code, not a name; empty means that no airline was chosen and the rows are not
    // narrowed. Airline 40 has the code O'K, entered with a doubled quote in its insert statement
    // and given here with a single one. With it the four rows of TkpSale shrink to blank
    // 0200003204 alone.
    std::string airline;
    // The shown name of a blank type and not its key. With 816 the sale register lists 1300003303,
    // a sale of blank type 13, and nothing of the types 1 and 2 that it takes when the name is
    // empty.
    std::string blankName;
    // Matters to the registers that split their rows by carriage. In the sales of blank type 3,
    // IDCARRYTYPE 2 belongs to item 0, 1 to item 1 and 3 to item 2; sale 3409 has no carriage type
    // and appears under none of the three. For blank type 9, IDCARRYTYPE 5 goes with item 1, as
    // sale 3506 shows.
    int carriage = 0;
    // Set in one case, SamaraSaleMvl, whose single expected row is still the void of IDCARRYTYPE
    // 1: the flag must not open that register to the other carriage types.
    bool carryTypeOff = false;
};

// A register, the choices and period it is run with, and the cells expected of it. The documents
// are the same for each case, so two cases of one register differ by settings or period alone, as
// TkpSections and TkpSectionsEmpty do.
struct NumberedCase {
    const char* name;
    // Factories without arguments are named directly; those that take a carriage item or a
    // template switch are wrapped in a lambda that fixes the argument. Sales and refunds of blank
    // type 3 get the item twice, here and in settings.carriage, and the two agree:
    // SamaraSaleInternational passes 2 in both places. A new case has to keep them in step.
    std::function<RegisterLayout()> layout;
    Settings settings;
    // Three periods are in use: the whole of May, June for a register with nothing to list, and 12
    // May alone, the day of the one МВЛ sale of blank type 11.
    Period period;
    // The list may be partial, and then it says nothing of the cells left out. An empty cell in
    // the row after the last one is what catches a surplus row; a case without such an entry would
    // not notice one.
    std::vector<Cell> cells;
};

// Takes the first day, the last day and the month. The headings print both ends, so the texts with
// 01.05.2024 and 31.05.2024 in the cases depend on it.
Period mayPeriod() { return report_test::days(1, 31, 5); }

// A literal's type is part of the expectation: row numbers and amounts cut to whole units are
// written as 1 or 1234, other amounts as 1200.0. TkpRefund shows three treatments in one row: the
// fare 1234.56 becomes 1234, the commission 12.345 becomes 12.34, and the tax 2.5 becomes 2
// because a half goes to the even neighbour, while the 3.5 two rows below becomes 4. The amount
// due is cut after the sum and not before it: 1234.56 - 2.5 + 3.339 - 12.345 = 1223.054, written
// as 1223.05.
const NumberedCase kCases[] = {
    // sections of voids, exchanges, sales, refunds and penalties (one line
    // per blank), each heading under the section before it
    {"TkpSections", registers::tkpSectionRegister, {true, true, ""}, mayPeriod(),
     join({row(2, {{"C", CellValue(" за период с 01.05.2024 по 31.05.2024")}}),
           row(7, {{"A", kEmpty}, {"B", CellValue(1)}, {"C", kEmpty}, {"D", CellValue("0200003201")},
                   {"E", CellValue(0.0)}, {"I", CellValue(0.0)}, {"J", CellValue(0.0)}}),
           row(8, {{"B", CellValue(2)}, {"D", CellValue("0200003202")}}),
           row(9, {{"A", CellValue("Обмен")}, {"B", kEmpty}}),
           row(10, {{"B", CellValue(3)}, {"D", CellValue("0200003203")}, {"E", CellValue(200.0)}}),
           row(11, {{"A", CellValue("Продажа")}}),
           row(12, {{"B", CellValue(4)}, {"D", CellValue("0200003204")}, {"E", CellValue(1000.0)},
                    {"I", CellValue(10.0)}, {"J", CellValue(5.0)}}),
           row(13, {{"B", CellValue(5)}, {"D", CellValue("0200003205")}}),
           row(14, {{"B", CellValue(6)}, {"D", CellValue("0200003206")}, {"E", CellValue(700.0)},
                    {"J", CellValue(2.0)}}),
           row(15, {{"A", CellValue("Возврат")}}),
           // the refund's two coupons in one line; numbers start again in C
           row(16, {{"B", kEmpty}, {"C", CellValue(1)}, {"D", CellValue("0200003204")}, {"E", CellValue(-1000.0)},
                    {"J", CellValue(-4.0)}}),
           row(17, {{"C", CellValue(2)}, {"D", CellValue("0200003208")}, {"E", CellValue(100.0)}}),
           row(18, {{"C", CellValue(3)}, {"D", CellValue("0200003209")}}),
           row(19, {{"C", CellValue(4)}, {"D", CellValue("0200003210")}, {"E", CellValue(-300.0)}}),
           row(20, {{"C", CellValue(5)}, {"D", CellValue("0200003211")}, {"E", CellValue(20.0)}}),
           row(21, {{"A", CellValue("ИТОГО:")}, {"B", CellValue(6)}, {"C", CellValue(5)}, {"D", kEmpty},
                    {"E", CellValue(770.0)}, {"I", CellValue(10.0)}, {"J", CellValue(3.0)}}),
           row(22, {{"A", kEmpty}})})},
    // the fee columns off: the rows leave them, the totals still sum them
    {"TkpSectionsWithoutFees", registers::tkpSectionRegister, {}, mayPeriod(),
     join({row(12, {{"E", CellValue(1000.0)}, {"I", kEmpty}, {"J", kEmpty}}),
           row(21, {{"A", CellValue("ИТОГО:")}, {"I", CellValue(10.0)}, {"J", CellValue(3.0)}})})},
    // nothing in the period: the headings and a totals row of zeros
    {"TkpSectionsEmpty", registers::tkpSectionRegister, {}, report_test::days(1, 30, 6),
     join({row(7, {{"A", CellValue("Обмен")}, {"B", kEmpty}}), row(8, {{"A", CellValue("Продажа")}}),
           row(9, {{"A", CellValue("Возврат")}}),
           row(10, {{"A", CellValue("ИТОГО:")}, {"B", CellValue(0)}, {"C", CellValue(0)}, {"E", CellValue(0.0)},
                    {"I", CellValue(0.0)}, {"J", CellValue(0.0)}}),
           row(11, {{"A", kEmpty}})})},
    // voids, sales and free tickets not paid by voucher; a void in cash has
    // no pay label, one paid in cash by proxy has
    {"TkpSale", registers::tkpSaleRegister, {}, mayPeriod(),
     join({row(3, {{"F", CellValue("01.05.2024")}, {"H", CellValue("31.05.2024")}}),
           row(7, {{"A", CellValue(1)}, {"B", kEmpty}, {"C", CellValue("0200003201")}, {"D", may(3, 10)},
                   {"E", kEmpty}, {"F", CellValue(0.0)}, {"O", CellValue("Аннулирование")}, {"P", kEmpty}}),
           row(8, {{"A", CellValue(2)}, {"C", CellValue("0200003202")}, {"O", CellValue("Аннулирование")},
                   {"P", CellValue("Наличными")}}),
           // 900 + 60 + 10 + 30 - 45.5
           row(9, {{"A", CellValue(3)}, {"C", CellValue("0200003204")}, {"D", may(4, 9)}, {"E", CellValue("O'K")},
                   {"F", CellValue(900.0)}, {"G", CellValue(5.0)}, {"H", CellValue(45.5)}, {"I", CellValue(60.0)},
                   {"J", CellValue(10.0)}, {"K", CellValue(30.0)}, {"L", CellValue(5.0)}, {"M", CellValue(954.5)},
                   {"N", CellValue("MOW-LED-AER")}, {"O", CellValue("Продажа")}, {"P", kEmpty}}),
           row(10, {{"A", CellValue(4)}, {"C", CellValue("0200003205")}, {"N", kEmpty},
                    {"O", CellValue("Бесплатно")}}),
           row(11, {{"A", kEmpty}, {"C", kEmpty}})})},
    // an airline code with an apostrophe is a value like any other
    {"TkpSaleOfOneAirline", registers::tkpSaleRegister, {false, false, "O'K"}, mayPeriod(),
     join({row(7, {{"A", CellValue(1)}, {"C", CellValue("0200003204")}}), row(8, {{"C", kEmpty}})})},
    // hundredths cut, whole fare cut, tax rounded half to even; the penalties
    // of the refunded blank summed, each coupon listed once
    {"TkpRefund", registers::tkpRefundRegister, {true, false, ""}, mayPeriod(),
     join({row(3, {{"F", CellValue("01.05.2024")}, {"H", CellValue("31.05.2024")}}),
           row(5, {{"N", CellValue("Топливный сбор")}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("0200003204")}, {"C", may(20, 10)}, {"D", kEmpty},
                   {"E", CellValue("O'K")}, {"F", CellValue(1234)}, {"G", CellValue(5.0)}, {"H", CellValue(12.34)},
                   {"I", CellValue(2)}, {"J", CellValue(150.0)}, {"K", CellValue(3.33)}, {"L", CellValue(1223.05)},
                   {"M", kEmpty}, {"N", CellValue(-4.0)}}),
           // the blank's second coupon: its penalty stands on the first
           row(8, {{"A", CellValue(2)}, {"B", CellValue("0200003204")}, {"F", CellValue(100)},
                   {"I", CellValue(0.0)}, {"J", CellValue(0.0)}, {"L", CellValue(100.0)}}),
           row(9, {{"A", CellValue(3)}, {"B", CellValue("0200003210")}, {"F", CellValue(500)}, {"I", CellValue(4)},
                   {"J", CellValue(0.0)}}),
           row(10, {{"B", kEmpty}})})},
    {"TkpRefundWithoutFuel", registers::tkpRefundRegister, {}, mayPeriod(),
     join({row(5, {{"N", CellValue("Сбор АГС")}}), row(7, {{"N", kEmpty}})})},
    // the penalties on the exchange's own blank and on the blank it replaced
    {"TkpExchange", registers::tkpExchangeRegister, {}, mayPeriod(),
     join({row(3, {{"D", CellValue("01.05.2024")}, {"F", CellValue("31.05.2024")}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("0200003203")}, {"C", CellValue("0200003204")},
                   {"D", CellValue(200.0)}, {"E", CellValue(3.0)}, {"F", CellValue(6.0)}, {"G", CellValue(10.0)},
                   {"H", CellValue(170.0)}, {"I", CellValue(1.5)}}),
           row(8, {{"B", kEmpty}})})},
    // the series missing: the number's first two characters
    {"TkpVpd", registers::tkpVpdRegister, {}, mayPeriod(),
     join({row(4, {{"G", CellValue("01.05.2024 по 31.05.2024")}}),
           row(8, {{"A", CellValue(1)}, {"B", CellValue("02")}, {"C", CellValue("0200003206")}, {"D", may(7, 9)},
                   {"E", CellValue("ВП")}, {"F", CellValue("0042")}, {"G", kEmpty}, {"H", may(12)},
                   {"I", CellValue(700.0)}, {"J", CellValue(50.0)}, {"K", CellValue("Петров П.П.")},
                   {"L", CellValue("АБ123456")}}),
           row(9, {{"C", kEmpty}})})},
    // blank types 1 and 2 in the order of their names; the voids among the
    // sales; the fuel column and its caption with the setting; the
    // signatures moved down with the rows
    {"OrisantSale", registers::orisantSaleRegister, {true, false, "", ""}, mayPeriod(),
     join({row(3, {{"F", CellValue("01.05.2024")}, {"H", CellValue("31.05.2024")}}),
           row(5, {{"P", CellValue("Топливный сбор")}}),
           // 1000 + 100 + 5 + 3 + 200 + 20 + 1 + 2 - 60
           row(7, {{"A", CellValue(1)}, {"B", CellValue("АБВ")}, {"C", CellValue("0100003301")}, {"D", may(2, 10)},
                   {"E", kEmpty}, {"F", CellValue(1200.0)}, {"G", CellValue(6.0)}, {"H", CellValue(60.0)},
                   {"I", CellValue(120.0)}, {"J", CellValue(6.0)}, {"K", CellValue(5.0)}, {"L", CellValue(1271.0)},
                   {"M", kEmpty}, {"N", CellValue("Продажа")}, {"O", kEmpty}, {"P", CellValue(7.0)}}),
           row(8, {{"A", CellValue(2)}, {"B", CellValue("02")}, {"C", CellValue("0200003201")},
                   {"N", CellValue("Аннулирование")}, {"O", kEmpty}}),
           row(9, {{"A", CellValue(3)}, {"C", CellValue("0200003202")}, {"O", CellValue("Наличными")}}),
           row(10, {{"A", CellValue(4)}, {"C", CellValue("0200003204")}, {"E", CellValue("O'K")},
                    {"M", CellValue("MOW-LED-AER")}, {"P", CellValue(5.0)}}),
           row(11, {{"A", CellValue(5)}, {"C", CellValue("0200003205")}, {"N", CellValue("Бесплатно")}}),
           row(12, {{"A", kEmpty}, {"C", kEmpty}}),
           row(16, {{"H", CellValue("Директоров Д.Д.")}}),
           row(18, {{"H", CellValue("Счетова С.С.")}})})},
    // with Afes the voids stay out; without Fuel no fuel
    {"OrisantSaleAfes", registers::orisantSaleRegister, {false, true, "", ""}, mayPeriod(),
     join({row(5, {{"P", kEmpty}}), row(7, {{"C", CellValue("0100003301")}, {"P", kEmpty}}),
           row(8, {{"C", CellValue("0200003204")}}), row(9, {{"C", CellValue("0200003205")}}),
           row(10, {{"A", kEmpty}})})},
    {"OrisantVoid", registers::orisantVoidRegister, {}, mayPeriod(),
     join({row(7, {{"A", CellValue(1)}, {"C", CellValue("0200003201")}, {"N", CellValue("Аннулирование")}}),
           row(8, {{"A", CellValue(2)}, {"C", CellValue("0200003202")}, {"O", CellValue("Наличными")}}),
           row(9, {{"A", kEmpty}})})},
    // the blank type chosen by name replaces types 1 and 2
    {"OrisantSaleOfOneBlankType", registers::orisantSaleRegister, {false, false, "", "816"}, mayPeriod(),
     join({row(7, {{"A", CellValue(1)}, {"C", CellValue("1300003303")}, {"F", CellValue(10.0)}}),
           row(8, {{"A", kEmpty}})})},
    {"OrisantSaleOfOneAirline", registers::orisantSaleRegister, {false, false, "O'K", ""}, mayPeriod(),
     join({row(7, {{"C", CellValue("0200003204")}}), row(8, {{"A", kEmpty}})})},
    // whole fares and their parts cut; a missing tax writes nothing, its
    // payment-order part notwithstanding; hundredths cut
    {"OrisantRefund", registers::orisantRefundRegister, {true, false, "", ""}, mayPeriod(),
     join({row(5, {{"O", CellValue("Топливный сбор")}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("01")}, {"C", CellValue("0100003301")}, {"D", may(15, 10)},
                   {"E", kEmpty}, {"F", CellValue(1500)}, {"G", CellValue(6.0)}, {"H", CellValue(45.67)},
                   {"I", kEmpty}, {"J", CellValue(0.0)}, {"K", CellValue(11.55)}, {"L", CellValue(1498.97)},
                   {"N", CellValue(2.34)}, {"O", CellValue(0.0)}}),
           row(8, {{"A", CellValue(2)}, {"B", CellValue("02")}, {"C", CellValue("0200003204")},
                   {"E", CellValue("O'K")}, {"F", CellValue(1234)}, {"H", CellValue(12.34)}, {"I", CellValue(2)},
                   {"J", CellValue(150.0)}, {"K", CellValue(3.33)}, {"L", CellValue(1223.05)}, {"N", CellValue(0.0)},
                   {"O", CellValue(-4.0)}}),
           row(9, {{"A", CellValue(3)}, {"C", CellValue("0200003204")}, {"I", kEmpty}, {"J", CellValue(0.0)}}),
           row(10, {{"A", CellValue(4)}, {"C", CellValue("0200003210")}, {"I", CellValue(4)}}),
           row(11, {{"A", kEmpty}})})},
    {"OrisantExchange", registers::orisantExchangeRegister, {}, mayPeriod(),
     join({row(3, {{"D", CellValue("01.05.2024")}, {"F", CellValue("31.05.2024")}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("0200003203")}, {"C", CellValue("0200003204")},
                   {"D", CellValue(200.0)}, {"H", CellValue(170.0)}, {"I", CellValue(1.5)}, {"J", kEmpty}}),
           row(8, {{"A", kEmpty}}),
           row(12, {{"F", CellValue("Директоров Д.Д.")}})})},
    {"OrisantVpd", registers::orisantVpdRegister, {}, mayPeriod(),
     join({row(4, {{"G", CellValue("01.05.2024 по 31.05.2024")}}),
           row(8, {{"A", CellValue(1)}, {"B", CellValue("0200003206")}, {"C", may(7, 9)}, {"D", kEmpty},
                   {"E", kEmpty}, {"F", CellValue("ВП")}, {"G", CellValue("0042")}, {"H", kEmpty},
                   {"I", may(12)}, {"J", CellValue(700.0)}, {"K", CellValue(50.0)}, {"L", CellValue(0.0)},
                   {"M", CellValue(0.0)}, {"N", CellValue("Петров П.П.")}, {"O", CellValue("АБ123456")},
                   {"P", kEmpty}}),
           row(9, {{"A", kEmpty}}),
           row(13, {{"H", CellValue("Директоров Д.Д.")}})})},
    // operations 1, 3, 5 of the domestic item; 1000 + 100 + 50 + 25 - 60 due
    {"SamaraSaleDomestic", [] { return registers::samaraSaleRegister(0); }, {true}, mayPeriod(),
     join({row(5, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(8, {{"L", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0300003401")}, {"C", CellValue("MOW-LED")},
                    {"D", may(8, 10)}, {"E", may(18)}, {"F", CellValue(1000.0)}, {"G", CellValue(60.0)},
                    {"H", CellValue(25.0)}, {"I", CellValue(1115.0)}, {"J", kEmpty}, {"L", CellValue(9.0)}}),
           row(11, {{"A", kEmpty}}),
           row(18, {{"H", CellValue("Директоров Д.Д.")}}),
           row(21, {{"H", CellValue("Счетова С.С.")}})})},
    // the carriage line stays whatever ReportCarryType says
    {"SamaraSaleMvl", [] { return registers::samaraSaleRegister(1); }, {false, false, "", "", 1, true},
     mayPeriod(),
     join({row(8, {{"L", kEmpty}}), row(10, {{"A", CellValue(1)}, {"B", CellValue("0300003402")}, {"L", kEmpty}}),
           row(11, {{"A", kEmpty}})})},
    {"SamaraSaleInternational", [] { return registers::samaraSaleRegister(2); }, {false, false, "", "", 2},
     mayPeriod(),
     join({row(10, {{"A", CellValue(1)}, {"B", CellValue("0300003403")}, {"F", CellValue(500.0)}}),
           // whatever the pay kind
           row(11, {{"A", CellValue(2)}, {"B", CellValue("0300003408")}}), row(12, {{"A", kEmpty}}),
           row(17, {{"H", CellValue("Директоров Д.Д.")}})})},
    // amounts turned positive, the fuel as stored
    {"SamaraRefund", [] { return registers::samaraRefundRegister(0); }, {true}, mayPeriod(),
     join({row(4, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0300003401")}, {"D", may(20, 10)}, {"F", CellValue(1000.0)},
                    {"G", CellValue(10.5)}, {"H", CellValue(5.0)}, {"L", CellValue(-200.0)}}),
           row(11, {{"A", kEmpty}}), row(19, {{"H", CellValue("Директоров Д.Д.")}})})},
    {"SamaraRefundInternational", [] { return registers::samaraRefundRegister(2); }, {false, false, "", "", 2},
     mayPeriod(), join({row(10, {{"A", kEmpty}}), row(14, {{"H", CellValue("Директоров Д.Д.")}})})},
    // two penalties on the exchange's blank summed in one row
    {"SamaraExchange", [] { return registers::samaraExchangeRegister(0); }, {}, mayPeriod(),
     join({row(4, {{"A", CellValue("проданных Агентом в период с 01.05.2024 по 31.05.2024")}}),
           row(7, {{"A", CellValue(1)}, {"B", CellValue("0300003405")}, {"C", CellValue("0300003401")},
                   {"D", CellValue(300.0)}, {"H", CellValue(42.0)}, {"I", CellValue(0.0)}}),
           row(8, {{"A", kEmpty}}), row(15, {{"G", CellValue("Директоров Д.Д.")}})})},
    {"SamaraVpd", registers::samaraVpdRegister, {false, false, "", "", 1}, mayPeriod(),
     join({row(8, {{"A", CellValue(1)}, {"B", CellValue("ЖД")}, {"C", CellValue("0300003408")},
                   {"I", CellValue(400.0)}}),
           row(9, {{"A", kEmpty}}), row(13, {{"H", CellValue("Директоров Д.Д.")}})})},
    // Дальавиа: the pay labels in words, none of an operation for an exchange
    {"X8Sale", [] { return registers::x8SaleRegister(0, false); }, {}, mayPeriod(),
     join({row(2, {{"A", kEmpty}}), row(4, {{"A", CellValue("Отчетный период с 01.05.2024 по 31.05.2024")}}),
           row(5, {{"A", CellValue("Cубагента Агентство Морвел")}}), row(9, {{"C", CellValue("22-33-44")}}),
           row(13, {{"A", CellValue(1)}, {"B", CellValue("0900003501")}, {"C", may(4, 10)},
                    {"E", CellValue("MOW-LED-AER")}, {"F", CellValue("YOW")}, {"G", CellValue(1100.0)},
                    {"H", CellValue(5.0)}, {"I", CellValue(50.0)}, {"J", CellValue(20.0)}, {"K", CellValue(10.0)},
                    {"L", CellValue(86.0)}, {"M", CellValue("Наличными")}, {"N", CellValue("Продажа")}}),
           row(14, {{"B", CellValue("0900003502")}, {"M", CellValue("п/п")}, {"N", kEmpty}}),
           row(15, {{"B", CellValue("0900003503")}, {"M", CellValue("ВТ")}}),
           row(16, {{"B", CellValue("0900003505")}, {"M", CellValue("Наличными")}, {"N", CellValue("Аннулирование")}}),
           row(17, {{"A", kEmpty}}), row(22, {{"K", CellValue("Директоров Д.Д.")}})})},
    {"X8SaleAfesMvl", [] { return registers::x8SaleRegister(1, false); }, {false, true, "", "", 1}, mayPeriod(),
     join({row(2, {{"A", CellValue("ОАО 'Дальавиа' на МВЛ")}}), row(13, {{"B", CellValue("0900003506")}}),
           row(14, {{"A", kEmpty}})})},
    // shown positive; no penalty: an empty blank number and 0
    {"X8Refund", registers::x8RefundRegister, {}, mayPeriod(),
     join({row(5, {{"I", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(13, {{"A", CellValue(1)}, {"B", CellValue("0900003501")}, {"D", kEmpty}, {"E", may(20, 10)},
                    {"F", CellValue(1000.0)}, {"G", CellValue(0.0)}, {"H", CellValue(50.0)}, {"I", CellValue(200.0)},
                    {"J", CellValue(0.0)}, {"K", CellValue(0.0)}, {"L", CellValue(1150.0)}, {"M", CellValue(1)}}),
           row(14, {{"A", kEmpty}})})},
    {"X8InteriorVoucher", registers::x8InteriorVoucherRegister, {true}, mayPeriod(),
     join({row(2, {{"H", CellValue("01.05.2024 по 31.05.2024")}}), row(8, {{"K", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0900003503")}, {"C", CellValue("0042")},
                    {"E", may(6, 10)}, {"F", CellValue(300.0)}, {"J", CellValue(300.0)}, {"K", CellValue(0.0)},
                    {"L", CellValue("Петров П.П.")}, {"M", CellValue("MOW-LED-AER")}}),
           row(11, {{"A", kEmpty}})})},
    // the route's first leg; no departure date: an empty cell
    {"X8DefenceVoucher", registers::x8DefenceVoucherRegister, {}, mayPeriod(),
     join({row(4, {{"A", CellValue("за период с 01.05.2024 по 31.05.2024")}}),
           row(9, {{"A", CellValue(1)}, {"C", CellValue("MOW")}, {"D", CellValue("LED")}, {"E", CellValue("0042")},
                   {"F", CellValue("0900003503")}, {"G", CellValue(300.0)}, {"H", kEmpty}, {"I", may(6, 10)}}),
           row(10, {{"A", kEmpty}})})},
    // voids, sales and refunds from row 7 down, each under its label
    {"X8Carriage", registers::x8CarriageRegister, {}, mayPeriod(),
     join({row(2, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(7, {{"A", CellValue("Аннулирование")}}), row(8, {{"A", CellValue(1)}, {"B", CellValue("0900003505")}}),
           row(9, {{"A", CellValue("Продажа")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("0900003501")}, {"C", CellValue("MOW-LED-AER")},
                    {"D", CellValue("X801")}, {"E", CellValue(1100.0)}, {"F", CellValue(55.0)},
                    {"H", CellValue(11.0)}, {"I", CellValue(10.0)}, {"K", CellValue(1176.0)}}),
           row(11, {{"A", CellValue(2)}, {"B", CellValue("0900003503")}}), row(12, {{"A", CellValue("Возврат")}}),
           row(13, {{"A", CellValue(1)}, {"E", CellValue(-1000.0)}}), row(14, {{"A", kEmpty}})})},
    // КрасЭйр: ВВЛ and no carriage type at row 10, МВЛ above at row 7; each
    // coupon with its own amounts
    {"KrasairSale", registers::krasairSaleRegister, {}, mayPeriod(),
     join({row(4, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(7, {{"A", kEmpty}, {"D", CellValue("1100003603")}, {"J", CellValue(200.0)}}),
           row(11, {{"A", kEmpty}, {"B", kEmpty}, {"C", CellValue(5.0)}, {"D", CellValue("1100003601")},
                    {"E", may(4, 10)}, {"F", CellValue("K1")}, {"G", kEmpty}, {"I", CellValue("Y")},
                    {"J", CellValue(600.0)}, {"K", CellValue(60.0)}, {"L", CellValue(6.0)}, {"M", CellValue(669.0)},
                    {"N", kEmpty}, {"O", CellValue(30.0)}}),
           row(12, {{"D", CellValue("1100003601")}, {"F", CellValue("K2")}, {"J", CellValue(400.0)},
                    {"M", CellValue(440.0)}}),
           row(13, {{"D", CellValue("1100003602")}}), row(14, {{"D", kEmpty}}),
           row(25, {{"J", CellValue("Директоров Д.Д.")}}), row(29, {{"J", CellValue("Счетова С.С.")}})})},
    // no ВВЛ coupon: the МВЛ block alone at row 7
    {"KrasairSaleOnlyMvl", registers::krasairSaleRegister, {}, report_test::days(12, 12, 5),
     join({row(7, {{"D", CellValue("1100003603")}}), row(11, {{"D", kEmpty}}),
           row(22, {{"J", CellValue("Директоров Д.Д.")}})})},
    // the penalty less the back pay (-10) taken from the refund
    {"KrasairRefund", [] { return registers::krasairRefundRegister(false); }, {true}, mayPeriod(),
     join({row(5, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(7, {{"N", CellValue("Топливный сбор")}}),
           row(10, {{"A", CellValue(1)}, {"B", CellValue("1100003601")}, {"E", CellValue(600.0)},
                    {"F", CellValue(60.0)}, {"G", CellValue(6.0)}, {"L", CellValue(35.0)}, {"M", CellValue(631.0)},
                    {"N", CellValue(-3.0)}}),
           row(11, {{"A", kEmpty}})})},
    {"KrasairRefundAgentLayout", [] { return registers::krasairRefundRegister(true); }, {}, mayPeriod(),
     join({row(1, {{"A", CellValue("Агент Агентство Морвел")}}),
           row(8, {{"A", CellValue(1)}, {"B", CellValue("1100003601")}, {"C", may(20, 10)}, {"F", CellValue(600.0)},
                   {"G", CellValue(5.0)}, {"H", CellValue(30.0)}, {"I", CellValue(6.0)}, {"J", CellValue(-3.0)},
                   {"K", CellValue(60.0)}, {"L", CellValue(35.0)}, {"M", CellValue(631.0)}}),
           row(9, {{"A", kEmpty}})})},
    // the fare beside the coupon's penalty
    {"KrasairExchange", [] { return registers::krasairExchangeRegister(false); }, {}, mayPeriod(),
     join({row(8, {{"A", CellValue(1)}, {"B", CellValue("1100003607")}, {"C", CellValue("1100003601")},
                   {"D", may(21, 10)}, {"G", CellValue("Y")}, {"H", CellValue(12.0)}, {"I", CellValue(50.0)},
                   {"K", CellValue(500.0)}}),
           row(9, {{"A", kEmpty}})})},
    // every carriage type; one row per coupon
    {"KrasairVpd", registers::krasairVpdRegister, {}, mayPeriod(),
     join({row(8, {{"A", CellValue(1)}, {"B", kEmpty}, {"D", CellValue("1100003608")}, {"E", CellValue("ВП0042")},
                   {"F", CellValue("K8")}, {"H", CellValue(100.0)}, {"I", CellValue(5.0)}}),
           row(9, {{"A", CellValue(2)}, {"F", CellValue("K9")}, {"H", CellValue(50.0)}, {"I", kEmpty}}),
           row(10, {{"A", kEmpty}})})},
    // ДАЛ
    {"DalSale", [] { return registers::dalSaleRegister(0); }, {}, mayPeriod(),
     join({row(3, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("0400003701")}, {"C", may(4, 10)}, {"D", CellValue("O'K")},
                   {"F", CellValue(1000.0)}, {"G", CellValue(5.0)}, {"H", CellValue(50.0)}, {"I", CellValue(100.0)},
                   {"J", CellValue(10.0)}}),
           row(10, {{"B", CellValue("0400003702")}}),
           // a sale of two coupons: a row each
           row(11, {{"B", CellValue("0400003708")}, {"F", CellValue(400.0)}}),
           row(12, {{"B", CellValue("0400003708")}, {"F", CellValue(300.0)}}),
           row(13, {{"B", CellValue("0400003709")}}), row(14, {{"A", kEmpty}}),
           row(18, {{"I", CellValue("Директоров Д.Д.")}})})},
    {"DalSaleOfOneAirline", [] { return registers::dalSaleRegister(0); }, {false, false, "O'K"}, mayPeriod(),
     join({row(9, {{"B", CellValue("0400003701")}}), row(11, {{"B", CellValue("0400003708")}}),
           row(12, {{"A", kEmpty}})})},
    // a refund by voucher is listed, without a label
    {"DalVoucherSale", registers::dalVoucherSaleRegister, {}, mayPeriod(),
     join({row(4, {{"G", CellValue("01.05.2024 по 31.05.2024")}}),
           row(9, {{"A", CellValue(1)}, {"B", may(15)}, {"C", CellValue("0400003702")}, {"D", CellValue("ВП")},
                   {"E", CellValue("0042")}, {"I", CellValue("Петров П.П.")}, {"J", CellValue("АБ123456")},
                   {"K", CellValue("ВТ")}}),
           row(10, {{"C", CellValue("0400003707")}, {"K", kEmpty}}), row(11, {{"A", kEmpty}})})},
    {"DalOffsetSale", registers::dalOffsetSaleRegister, {false, false, "O'K"}, mayPeriod(),
     join({row(9, {{"A", CellValue(1)}, {"B", CellValue("Рога")}, {"C", CellValue("0400003708")}, {"D", may(6, 10)},
                   {"E", kEmpty}, {"F", CellValue(700.0)}, {"G", CellValue(70.0)}}),
           row(10, {{"A", kEmpty}})})},
    // two penalties in one row; hundredths cut
    {"DalRefund", [] { return registers::dalRefundRegister(0); }, {}, mayPeriod(),
     join({row(4, {{"A", CellValue("За период с 01.05.2024 по 31.05.2024")}}),
           row(9, {{"A", CellValue(1)}, {"B", CellValue("0400003701")}, {"C", CellValue(1234.56)}, {"D", CellValue(5.0)},
                   {"E", CellValue(12.34)}, {"F", CellValue(100.0)}, {"G", CellValue(10.0)}, {"H", CellValue(10.0)},
                   {"I", CellValue(100.55)}, {"J", CellValue(-5.0)}}),
           row(10, {{"B", CellValue("0400003706")}, {"F", CellValue(0.0)}, {"G", CellValue(0.0)}}),
           row(11, {{"B", CellValue("0400003707")}}), row(12, {{"B", CellValue("0400003709")}}),
           row(13, {{"A", kEmpty}}), row(20, {{"I", CellValue("Директоров Д.Д.")}})})},
    {"DalVoucherRefund", registers::dalVoucherRefundRegister, {}, mayPeriod(),
     join({row(9, {{"A", CellValue(1)}, {"B", may(25)}, {"C", CellValue("0400003707")}, {"D", kEmpty},
                   {"E", CellValue(300.0)}, {"F", CellValue(-30.0)}, {"G", CellValue(0.0)}, {"H", CellValue("ВП")},
                   {"I", CellValue("0042")}, {"J", CellValue("Петров П.П.")}, {"K", CellValue("АБ123456")}}),
           row(10, {{"A", kEmpty}})})},
    // the commission and the tax as stored
    {"DalOffsetRefund", registers::dalOffsetRefundRegister, {}, mayPeriod(),
     join({row(9, {{"A", CellValue(1)}, {"B", CellValue("0400003706")}, {"C", CellValue(500.0)},
                   {"E", CellValue(-12.349)}, {"I", CellValue(-20.0)}}),
           row(10, {{"A", kEmpty}}), row(14, {{"I", CellValue("Директоров Д.Д.")}})})},
    {"DalKrCarriage", registers::dalKrCarriageRegister, {}, mayPeriod(),
     join({row(9, {{"A", CellValue(1)}, {"B", CellValue("Петров П.П.")}, {"C", CellValue("АБ123456")},
                   {"D", CellValue("0400003709")}, {"E", may(7, 10)}, {"F", kEmpty}, {"G", CellValue("12.05.2024")},
                   {"I", CellValue(800.0)}}),
           row(10, {{"A", kEmpty}})})},
    {"DalKrRefund", registers::dalKrRefundRegister, {}, mayPeriod(),
     join({row(9, {{"A", CellValue(1)}, {"D", CellValue("0400003709")}, {"E", may(23, 10)}, {"H", CellValue(-800.0)}}),
           row(10, {{"A", kEmpty}})})},
};

// Puts May's documents into the database before each test, whichever register it is about. The
// parameterised cases and the two plain tests at the end share it; the plain ones must not call
// GetParam, which has no value outside a parameterised test.
class NumberedRegisters : public report_test::ReportTest, public ::testing::WithParamInterface<NumberedCase> {
protected:
    // Gathers the six sets into one list and runs it once. They can lie in the same month because
    // blank types keep them apart: 2 for the first set, 1 and 13 for the second, then 3, 9, 11 and
    // 4. A new document has to respect that, or it turns up as an extra row in another register's
    // cases.
    void SetUp() override {
        // Must come first: the tables the documents go into belong to the database prepared by the
        // base class.
        ReportTest::SetUp();
        std::vector<std::string> documents;
        // Takes the array by reference because the sets have different lengths and std::end needs
        // the array type; passed by value, an array would decay to a pointer. The literals become
        // strings as they are appended.
        const auto add = [&](const auto& list) {
            documents.insert(documents.end(), std::begin(list), std::end(list));
        };
        // Has to be first, because later sets refer to its rows: passenger 3206 is named by
        // voucher documents of blank types 9, 11 and 4, and airline 40 by coupons of type 4. The
        // section total comes from here: exchange 200, sales 1000 + 700, refunds -1000 and -300,
        // penalties 100 + 50 + 20, together 770. In TkpExchange the penalty of 20 on the
        // exchange's own blank and the 150 on the blank it replaced make 170.
        add(kTkpDocuments);
        // The registers fed by this set take blank type 2 as well as 1, so a change to the set
        // before it moves their rows too. In OrisantRefund the tax itself is null and its cell
        // stays empty, yet its payment-order part of 30 is in the amount due: 1500.75 + 30 + 2.349
        // + 11.555 - 45.678 = 1498.976, cut to 1498.97.
        add(kOrisantDocuments);
        // Penalties are found by blank number: 3406 and 3407 both name 0300003405 in IDBSOFINE,
        // and their 30 and 12 meet as 42 in the single row of the exchange. The refund turns 1000,
        // 10.5 and 5 positive but leaves the fuel at -200. The sale sheets of items 0 and 2 differ
        // in length: the first signature stands in row 18 after one domestic row and in row 17
        // after two international ones.
        add(kSamaraDocuments);
        // Two registers read sale 3501 differently. X8Sale has 55 + 11 + 20 = 86 in L, the tax and
        // AGS with their payment-order parts and the fuel; X8Carriage comes to 1100 + 55 + 11 + 10
        // = 1176, without the fuel. The refund of the same blank is 1000 + 200 - 50 = 1150 in
        // X8Refund but keeps its stored -1000 in X8Carriage, where the numbers also start again at
        // 1 under each label.
        add(kX8Documents);
        add(kKrasairDocuments);
        // Sale 3708 also has two levels: DalOffsetSale gives one row with the sale's 700 and 70,
        // DalSale a row per coupon with 400 and 300. Refund 3703 has penalties of 40 and 60 with
        // commissions of 4 and 6, so F reads 100 and H 10, while G keeps the rate of 10 and does
        // not add it up. Its 1234.567 and 12.349 are cut to 1234.56 and 12.34, whereas
        // DalOffsetRefund shows its commission uncut as -12.349.
        add(kDalDocuments);
        // One call for the joined list, so the statements run in the order the sets were added and
        // an insert comes after the rows it refers to.
        execAll(testing_support::kEarlierKopecks, documents);
    }
};

// Turns a case's settings into parameters and checks the report made with them. Each setting is
// passed even when it is off or empty, so the cases differ in the values and not in which keys
// exist.
TEST_P(NumberedRegisters, WriteTheExpectedCells) {
    const NumberedCase& c = GetParam();
    // Made anew for each case, so nothing set below carries over to the next one.
    Params params = report_test::officeParams();
    // Printed by the sale register of blank type 9, where X8Sale expects it in C9.
    params.set(param::kPhone, "22-33-44");
    params.setFlag(param::kFuel, c.settings.fuel);
    // Passed under its plain name and not a constant, so the spelling has to match what the
    // registers look up. A slip here would show as OrisantSaleAfes listing the voids again.
    params.setFlag("Afes", c.settings.afes);
    // The flag is derived from the code, so a case states its choice once and the two cannot
    // disagree. With the flag false, the empty code set on the next line must not be taken as an
    // airline to search for.
    params.setFlag(registers::kAirlineChosen, !c.settings.airline.empty());
    params.set(registers::kAirline, c.settings.airline);
    // The same pairing for the blank type: a name replaces the register's own types, an empty one
    // leaves them in force.
    params.setFlag(param::kBlankChosen, !c.settings.blankName.empty());
    params.set(param::kBlankName, c.settings.blankName);
    // Also reaches registers that do not split by carriage. SamaraVpd runs with item 1 and is
    // still expected to list sale 3408 of IDCARRYTYPE 3.
    params.set(param::kCarriage, c.settings.carriage);
    params.setFlag(param::kCarryTypeOff, c.settings.carryTypeOff);
    // The period passed here does two jobs: it selects the documents and it fills the heading
    // texts the cases compare.
    ReportRun run(connection(), c.period, params);
    // The layout is built here and wrapped as a job. A failure ends the test at once, since there
    // would be no report to open afterwards.
    ASSERT_TRUE(reports::produce(registerJob(c.layout()), run));
    // The comparison covers what lies under the rows as well. OrisantSale writes five rows and has
    // its first signature in row 16, OrisantExchange writes one and has it in row 12: in both the
    // text stands at 11 plus the number of rows.
    expectCells(onlyReport(), c.cells);
}

// The case name becomes part of the test's name and can be used to run that case alone, so it has
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NumberedRegisters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every layout's template as built: its stored selection on the layout's
// data row; the four-section register's rows from its first down empty.
TEST_F(NumberedRegisters, TemplatesHoldTheirSelectionOnTheDataRow) {
    using namespace registers;
    // Written out by hand, so a new layout is covered once it is added here. The factories of
    // blank types 3 and 4 that take a carriage item appear with 0 and 2, and the refund and
    // exchange factories of blank type 11 with both values of their switch, because the argument
    // can change where the rows begin: krasairRefundRegister starts at row 10 with false and at
    // row 8 with true. The section register is left out, as it has a check of its own below.
    const std::vector<RegisterLayout> layouts{
        tkpSaleRegister(), tkpRefundRegister(), tkpExchangeRegister(), tkpVpdRegister(),
        orisantSaleRegister(), orisantRefundRegister(), orisantExchangeRegister(), orisantVpdRegister(),
        samaraSaleRegister(0), samaraSaleRegister(2), samaraRefundRegister(0), samaraRefundRegister(2),
        samaraExchangeRegister(0), samaraExchangeRegister(2), samaraVpdRegister(),
        x8SaleRegister(0, false), x8RefundRegister(), x8InteriorVoucherRegister(), x8DefenceVoucherRegister(),
        x8CarriageRegister(), krasairSaleRegister(), krasairRefundRegister(false), krasairRefundRegister(true),
        krasairExchangeRegister(false), krasairExchangeRegister(true), krasairVpdRegister(),
        dalSaleRegister(0), dalSaleRegister(2), dalVoucherSaleRegister(), dalOffsetSaleRegister(),
        dalRefundRegister(0), dalRefundRegister(2), dalVoucherRefundRegister(), dalOffsetRefundRegister(),
        dalKrCarriageRegister(), dalKrRefundRegister()};
    // Looks at the templates without producing a report, so a failure here points at a template or
    // at the dataRow of its layout and not at the documents or the queries.
    for (const RegisterLayout& layout : layouts) {
        // The file opened is the layout's template name with an x added at the end.
        workbook::Workbook book = templateBook(layout.templateName + "x");
        // The selection saved in the template marks where the register's rows begin. Comparing it
        // with dataRow keeps the two from drifting apart when a template is rebuilt with more or
        // fewer heading rows.
        std::vector<workbook::CellRange> selection = book.selection();
        // Fatal, because selection[0] is read next. It ends the whole test, so the layouts after a
        // failing one go unchecked; the template name in the message tells which one it was.
        ASSERT_EQ(selection.size(), 1u) << layout.templateName;
        // The row alone is compared, so the selection may begin in whatever column. A mismatch is
        // not fatal, and the loop goes on to the next layout.
        EXPECT_EQ(selection[0].first.row, layout.dataRow) << layout.templateName;
    }
    // This register sets its headings and totals by the number of rows above them: with May's
    // documents Обмен stands in row 9, with none in row 7. A fixed text left in the template below
    // the first row would mix with them.
    const RegisterLayout sections = tkpSectionRegister();
    workbook::Workbook book = templateBook(sections.templateName + "x");
    // Twenty rows are enough for the cases above: their first row is 7, so the check reaches 26,
    // and the longest of them has its totals in 21. Twelve columns go past J, the last column
    // those cases look at.
    for (int r = sections.dataRow; r < sections.dataRow + 20; ++r)
        for (int c = 1; c <= 12; ++c) EXPECT_TRUE(book.cell(r, c).isNull()) << "row " << r << ", column " << c;
}


// КрасЭйр's sale register reads the routes of the sales it shows only: the
// same route as every sale's for its sale, none for its blanks' refund or
// another type's sale of the period.
TEST_F(NumberedRegisters, KrasairSaleReadsTheRoutesOfItsOwnSales) {
    // The legs are inserted in reverse, 36012 for city 3 before 36011 for city 1. The route is
    // still expected as MOW-AER, so it has to follow IDTRACE and not the order of insertion.
    exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (36012, 3, 3601)");
    // Added in this test and not in the shared set, because the KrasairSale case expects G of the
    // same sale to be empty.
    exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (36011, 1, 3601)");
    // A leg for the refund of the same blank. Its key 3605 has to reach the general lookup and
    // stay out of the register's own, although both documents carry the number 1100003601.
    exec("insert into TRACE (IDTRACE, CITYFROM, IDSELL) values (36051, 2, 3605)");
    Params params = report_test::officeParams();
    // No airline is chosen, so a route missing from the register's own lookup cannot be put down
    // to a filter on the airline.
    params.setFlag(registers::kAirlineChosen, false);
    params.set(registers::kAirline, "");
    // The same run serves both lookups and the report further down, so they are compared over one
    // period and one set of parameters.
    ReportRun run(connection(), mayPeriod(), params);
    // The result is keyed by the sale's key as text, which is why the checks ask for "3601" and
    // not a number. This wide lookup is the yardstick for the narrow one.
    const auto every = readWholeLookup(lookup::kRoute, run);
    // Takes the route to be the first lookup of the layout; another one placed before it would
    // make this line read the wrong list.
    const auto own = readWholeLookup(registers::krasairSaleRegister().lookups.at(0), run);
    // This check and the two after it show that the wide lookup does not filter: 3204 is a sale of
    // blank type 2, 3601 belongs to the register and 3605 is a refund. Without them the size check
    // below could pass simply because there was nothing to leave out. They are fatal because at()
    // would throw on a missing key.
    ASSERT_EQ(every.count("3204"), 1u);
    ASSERT_EQ(every.count("3601"), 1u);
    ASSERT_EQ(every.count("3605"), 1u);
    // City 1 reads MOW and city 3 reads AER, joined by a hyphen in the order of the legs.
    EXPECT_EQ(every.at("3601").toString(), "MOW-AER");
    // The register also shows sales 3602 and 3603, but no legs were entered for them, so 3601 is
    // the one key that may remain.
    ASSERT_EQ(own.size(), 1u);
    // Narrowing the lookup may change which sales are in it, but not the text of a route.
    EXPECT_EQ(own.at("3601").toString(), every.at("3601").toString());

    // A correct lookup is not enough, the route also has to reach the sheet, so the report is now
    // produced with the run already used.
    ASSERT_TRUE(reports::produce(registerJob(registers::krasairSaleRegister()), run));
    // Both coupons of 3601 carry the route in G, since it belongs to the sale and not to the
    // coupon. Sales 3603 and 3602 have none, and their cells must stay empty instead of taking a
    // neighbour's. The rows are those of KrasairSale: the one МВЛ row in 7 pushes the ВВЛ rows
    // from 10 down to 11.
    expectCells(onlyReport(), join({row(7, {{"D", CellValue("1100003603")}, {"G", kEmpty}}),
                                    row(11, {{"D", CellValue("1100003601")}, {"G", CellValue("MOW-AER")}}),
                                    row(12, {{"D", CellValue("1100003601")}, {"G", CellValue("MOW-AER")}}),
                                    row(13, {{"D", CellValue("1100003602")}, {"G", kEmpty}})}));
}
}  // namespace
