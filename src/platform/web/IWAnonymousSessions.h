#pragma once
// The sessions nobody has logged in to yet. Opening one costs a client nothing but a request without a cookie, so they
// are a pool of their own, bounded in all and per client address, kept in the order they were last used: when a new
// browser finds the pool or its address's share full, the least recently used idle session gives its place (its
// address's own when the address is at its share). A flood of first visits thus replaces first visits only, its own
// first, and a login, which takes its session out of the pool, never waits for room in it.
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

    // The session, opened from `address`, joins the pool as its most recently used.
    void Add(TIWApplication& app, const std::string& address);
    // The session leaves the pool (logged in or ended); nothing when it is not in it.
    void Remove(const TIWApplication& app);
    // The session was used now: it is the last to give its place.
    void Use(const TIWApplication& app);

    // The least recently used session that `take` accepts (it answers true once it has taken the session), among the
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
