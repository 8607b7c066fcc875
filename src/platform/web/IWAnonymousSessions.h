#pragma once
// The sessions nobody has used yet: opened by a first visit, and never asked for again. Opening one costs a client
// nothing but a request without a cookie, so they are a pool of their own, bounded in all and per client address,
// kept in the order they were opened: when a new browser finds the pool or its address's share full, the oldest idle
// one gives its place (its address's own when the address is at its share). A session its browser comes back to (an
// event posted, a page asked for again, a login) leaves the pool and is never pushed out: a flood of first visits
// replaces first visits only, its own first, and a person on a login page or a wizard's first step keeps his session.
//
// Not locked: the server calls it under the lock of its sessions.
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

class TIWApplication;

class TIWAnonymousSessions
{
public:
    TIWAnonymousSessions(size_t maxTotal, size_t maxPerAddress) : fMaxTotal(maxTotal), fMaxPerAddress(maxPerAddress) {}

    bool Full() const { return fEntries.size() >= fMaxTotal; }
    bool AddressFull(const std::string& address) const;
    size_t Count() const { return fEntries.size(); }

    // The session, opened from `address`, joins the pool as its newest.
    void Add(TIWApplication& app, const std::string& address);
    // The session leaves the pool (used, logged in or ended); nothing when it is not in it.
    void Remove(const TIWApplication& app);

    // The oldest session that `take` accepts (it answers true once it has taken the session), among the
    // address's when `address` is set, else among all; null when it accepts none.
    TIWApplication* TakeOldest(const std::string* address, const std::function<bool(TIWApplication&)>& take) const;

private:
    using TOrder = std::list<TIWApplication*>;
    struct TEntry
    {
        std::string address;
        TOrder::iterator inAll;
        TOrder::iterator inAddress;
    };

    const size_t fMaxTotal;
    const size_t fMaxPerAddress;
    TOrder fAll;
    std::map<std::string, TOrder, std::less<>> fByAddress;
    std::unordered_map<const TIWApplication*, TEntry> fEntries;
};
