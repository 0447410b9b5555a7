#pragma once

#include <vector>

#include <QString>

#include "core/bills/BillDocument.h"
#include "data/Dm.h"

namespace hemu::bench {

/// A fresh attachment of the program to an account-set file, as the admin and current while it
/// lives; closed when it goes, before isql opens the file (the embedded engine lets one
/// process at a time hold it).
class Session
{
public:
    explicit Session(const QString& file);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    fb::Connection& c() { return dm.connection(); }
    Dm dm;
};

/// Bill lines of the first `count` goods by code, 1 to 5 of each, priced from the goods'
/// column `priceColumn` (SPINPRICE, SPOUTPRICE), with the amount.
std::vector<bills::BillLine> goodsLines(fb::Connection& c, int count, const QString& priceColumn);

} // namespace hemu::bench
