#pragma once
// The coupon registers of УралАвиа, inserted at row 10: sale (ВВЛ or МВЛ
// layout), refund (ВВЛ or МВЛ), exchange, the МСО register of penalties
// withheld on refunds, and the sale and refund of journeys paid by military
// voucher (ВПД). The carriage item always narrows the sale and refund
// registers, whatever ReportCarryType says; Afes changes the sale's filter
// and columns.
//
// Their runs need Blank, Carriage, Afes and Fuel.

#include "reports/common/register_engine.h"

namespace registers {

reports::RegisterLayout uralaviaSaleRegister(bool international);
reports::RegisterLayout uralaviaRefundRegister(bool international, bool byVoucher);
reports::RegisterLayout uralaviaExchangeRegister();
reports::RegisterLayout uralaviaMcoRegister();
reports::RegisterLayout uralaviaVoucherSaleRegister();

}  // namespace registers
