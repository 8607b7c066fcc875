// Small files the browser tests send through the pages' uploaders, built in memory.
import { deflateSync } from 'node:zlib';

// A small PNG, of one colour or drawn pixel by pixel. With `tamanho`, it is made exactly that many bytes long by
// chunks of the file's own that readers pass over (a camera's photo weighs megabytes for a few pixels' worth here).
export function png(largura, altura, cor, { tamanho = 0 } = {}) {
    // One colour, or the colour of each pixel (x, y).
    const corDe = typeof cor === 'function' ? cor : () => cor;
    const crcTabela = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (buf) => {
        let c = 0xffffffff;
        for (const byte of buf) c = crcTabela[(c ^ byte) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const bloco = (tipo, dados) => {
        const tamanho = Buffer.alloc(4);
        tamanho.writeUInt32BE(dados.length);
        const corpo = Buffer.concat([Buffer.from(tipo, 'ascii'), dados]);
        const soma = Buffer.alloc(4);
        soma.writeUInt32BE(crc(corpo));
        return Buffer.concat([tamanho, corpo, soma]);
    };
    const cabecalho = Buffer.alloc(13);
    cabecalho.writeUInt32BE(largura, 0);
    cabecalho.writeUInt32BE(altura, 4);
    cabecalho[8] = 8;
    cabecalho[9] = 2;
    const linhas = [];
    for (let y = 0; y < altura; y++) {
        linhas.push(Buffer.from([0]));
        for (let x = 0; x < largura; x++) linhas.push(Buffer.from(corDe(x, y)));
    }
    const partes = [
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        bloco('IHDR', cabecalho),
        bloco('IDAT', deflateSync(Buffer.concat(linhas))),
    ];
    // A private, ancillary chunk ("qxPd") of up to a megabyte at a time, 12 bytes of it its length, type and sum.
    let falta = tamanho - partes.reduce((n, p) => n + p.length, 0) - 12;
    while (falta >= 12) {
        const dados = Math.min(falta - 12, 1024 * 1024);
        partes.push(bloco('qxPd', Buffer.alloc(dados, 0x5a)));
        falta -= dados + 12;
    }
    if (tamanho && falta !== 0) throw new Error('png: tamanho ' + tamanho + ' não alcançado');
    return Buffer.concat([...partes, bloco('IEND', Buffer.alloc(0))]);
}

// A PDF of that many pages (A4, empty) and exactly that many bytes, made up by a comment after its header; its
// cross-reference table is right, so a PDF reader opens it without repairing it.
export function pdf(tamanho, paginas = 1) {
    const montar = (enchimento) => {
        const kids = Array.from({ length: paginas }, (_, i) => `${3 + i} 0 R`).join(' ');
        const objetos = ['<< /Type /Catalog /Pages 2 0 R >>', `<< /Type /Pages /Kids [${kids}] /Count ${paginas} >>`,
            ...Array(paginas).fill('<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>')];
        let corpo = `%PDF-1.4\n%${'x'.repeat(enchimento)}\n`;
        let xref = `xref\n0 ${objetos.length + 1}\n0000000000 65535 f \n`;
        objetos.forEach((o, i) => {
            xref += `${String(corpo.length).padStart(10, '0')} 00000 n \n`;
            corpo += `${i + 1} 0 obj\n${o}\nendobj\n`;
        });
        return `${corpo}${xref}trailer\n<< /Size ${objetos.length + 1} /Root 1 0 R >>\nstartxref\n${corpo.length}\n%%EOF\n`;
    };
    // The offsets' digits grow with the comment: a few rounds settle the length.
    let enchimento = 0;
    for (let texto = montar(0); texto.length !== tamanho; texto = montar(enchimento)) enchimento += tamanho - texto.length;
    return Buffer.from(montar(enchimento));
}
