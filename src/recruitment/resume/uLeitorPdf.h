#pragma once
// Whether a PDF sent from outside opens in a PDF reader. The file is read by poppler's pdfinfo in a process of its
// own, so that a file made to crash or exhaust a parser takes only that process: it gets no input, its own memory and
// processor limits, no file it could write and a deadline, after which it is killed.
#include <optional>
#include <string>

// The reader's bounds: its address space, its processor seconds, the wall-clock seconds it is waited for and the
// bytes of its report that are read.
inline constexpr unsigned long long kMemoriaLeitorPdf = 512ull << 20;
inline constexpr int kSegundosCpuLeitorPdf = 10;
inline constexpr int kSegundosLeitorPdf = 20;
inline constexpr size_t kMaxRelatorioLeitorPdf = 64 * 1024;

// The number of pages the reader finds in the file at `caminho`; nothing when it cannot open it (not a PDF, damaged,
// protected by a password, or beyond the reader's bounds). EBaseException when the reader cannot be run at all.
std::optional<int> paginasPdf(const std::string& caminho);
