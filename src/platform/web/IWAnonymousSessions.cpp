#include "IWAnonymousSessions.h"

bool TIWAnonymousSessions::AddressFull(const std::string& address) const
{
    const auto it = fByAddress.find(address);
    return it != fByAddress.end() && it->second.size() >= fMaxPerAddress;
}

void TIWAnonymousSessions::Add(TIWApplication& app, const std::string& address)
{
    TOrder& ofAddress = fByAddress[address];
    ofAddress.push_back(&app);
    fAll.push_back(&app);
    fEntries[&app] = TEntry{address, std::prev(fAll.end()), std::prev(ofAddress.end())};
}

void TIWAnonymousSessions::Remove(const TIWApplication& app)
{
    const auto it = fEntries.find(&app);
    if (it == fEntries.end())
        return;
    fAll.erase(it->second.inAll);
    const auto ofAddress = fByAddress.find(it->second.address);
    ofAddress->second.erase(it->second.inAddress);
    if (ofAddress->second.empty())
        fByAddress.erase(ofAddress);
    fEntries.erase(it);
}

TIWApplication* TIWAnonymousSessions::TakeOldest(const std::string* address,
                                                 const std::function<bool(TIWApplication&)>& take) const
{
    const TOrder* order = &fAll;
    if (address)
    {
        const auto it = fByAddress.find(*address);
        if (it == fByAddress.end())
            return nullptr;
        order = &it->second;
    }
    for (TIWApplication* session : *order)
        if (take(*session))
            return session;
    return nullptr;
}
