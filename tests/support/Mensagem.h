#pragma once
#include <exception>
#include <functional>
#include <string>

// The message of the error that the action raises; empty when it raises none.
inline std::string mensagemDe(const std::function<void()>& acao)
{
    try
    {
        acao();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}
