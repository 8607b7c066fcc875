#pragma once
// The common base of the access views a session holds (employee, manager, candidate); the views themselves and their
// questions belong to the access-control unit.
class TAcessoWeb
{
public:
    virtual ~TAcessoWeb() = default;
};
