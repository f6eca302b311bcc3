#pragma once
// A transaction that rolls back when it goes out of scope uncommitted, so an
// exception anywhere in a business operation leaves nothing half written.

#include "data/db/Connection.h"

namespace tolvi::db {

class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~Transaction() {
        if (!done_)
            connection_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        connection_.commit();
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

} // namespace tolvi::db
