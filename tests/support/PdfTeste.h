#pragma once
// PDFs the tests send where the portal opens them with a PDF reader: a document of that many pages (A4, empty), made
// exactly `tamanho` bytes long by a comment after its header; its cross-reference table is right, so a reader opens it
// without repairing it.
#include <cstdio>
#include <string>
#include <vector>

inline std::string pdfTeste(size_t tamanho, int paginas = 1)
{
    const auto montar = [paginas](size_t enchimento) {
        std::string kids;
        for (int i = 0; i < paginas; ++i)
            kids += (i ? " " : "") + std::to_string(3 + i) + " 0 R";
        std::vector<std::string> objetos = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [" + kids +
                                                                                     "] /Count " +
                                                                                     std::to_string(paginas) + " >>"};
        for (int i = 0; i < paginas; ++i)
            objetos.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
        std::string pdf = "%PDF-1.4\n%" + std::string(enchimento, 'x') + "\n";
        std::string xref = "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t i = 0; i < objetos.size(); ++i)
        {
            char linha[32];
            std::snprintf(linha, sizeof linha, "%010zu 00000 n \n", pdf.size());
            xref += linha;
            pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
        }
        const size_t inicioXref = pdf.size();
        return pdf + xref + "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(inicioXref) + "\n%%EOF\n";
    };
    // The offsets' digits grow with the comment: a few rounds settle the length.
    size_t enchimento = 0;
    for (std::string pdf = montar(0); pdf.size() != tamanho; pdf = montar(enchimento))
        enchimento = enchimento + tamanho - pdf.size();
    return montar(enchimento);
}
