// A small SMTP server for the browser tests, on 127.0.0.1 at a port the system picks: it speaks enough SMTP (EHLO or
// HELO, MAIL, RCPT, DATA, RSET, NOOP, QUIT; no TLS and no authentication, so a client that only tries TLS goes on in
// clear) to accept every message, and keeps each with its envelope. The portal reaches it through the SMTP settings of
// the company's `configuracoes` row.
import { once } from 'node:events';
import { createServer } from 'node:net';

export async function iniciarSmtp() {
    const mensagens = [];
    const esperando = [];
    const conexoes = new Set();
    const servidor = createServer((socket) => {
        conexoes.add(socket);
        socket.on('close', () => conexoes.delete(socket));
        socket.setEncoding('latin1');
        let buffer = '';
        let dados = null;
        let atual = { mailFrom: '', rcptTo: [], dados: '' };
        const responder = (linha) => socket.write(linha + '\r\n');
        responder('220 sink.quorinax.test ESMTP');
        socket.on('data', (parte) => {
            buffer += parte;
            for (let fim = buffer.indexOf('\r\n'); fim >= 0; fim = buffer.indexOf('\r\n')) {
                const linha = buffer.slice(0, fim);
                buffer = buffer.slice(fim + 2);
                if (dados !== null) {
                    if (linha !== '.') {
                        dados.push(linha.startsWith('.') ? linha.slice(1) : linha);
                        continue;
                    }
                    atual.dados = Buffer.from(dados.join('\r\n'), 'latin1').toString('utf8');
                    mensagens.push(atual);
                    for (const avisar of esperando.splice(0)) avisar();
                    atual = { mailFrom: '', rcptTo: [], dados: '' };
                    dados = null;
                    responder('250 2.0.0 aceita');
                    continue;
                }
                const comando = linha.slice(0, 4).toUpperCase();
                if (comando === 'EHLO') responder('250-sink.quorinax.test\r\n250 8BITMIME');
                else if (comando === 'HELO') responder('250 sink.quorinax.test');
                else if (comando === 'MAIL') {
                    atual.mailFrom = linha.slice(linha.indexOf(':') + 1).trim();
                    responder('250 2.1.0 ok');
                } else if (comando === 'RCPT') {
                    atual.rcptTo.push(linha.slice(linha.indexOf(':') + 1).trim());
                    responder('250 2.1.5 ok');
                } else if (comando === 'DATA') {
                    dados = [];
                    responder('354 fim com <CRLF>.<CRLF>');
                } else if (comando === 'RSET') {
                    atual = { mailFrom: '', rcptTo: [], dados: '' };
                    responder('250 ok');
                } else if (comando === 'NOOP') responder('250 ok');
                else if (comando === 'QUIT') {
                    responder('221 até logo');
                    socket.end();
                } else responder('502 comando não implementado');
            }
        });
        socket.on('error', () => {});
    });
    servidor.listen(0, '127.0.0.1');
    await once(servidor, 'listening');
    return {
        porta: servidor.address().port,
        mensagens,
        // The first message accepted that `condicao` holds for, once it arrives.
        async aguardar(condicao) {
            for (;;) {
                const achada = mensagens.find(condicao);
                if (achada) return achada;
                await new Promise((r) => esperando.push(r));
            }
        },
        async parar() {
            for (const socket of conexoes) socket.destroy();
            servidor.close();
            await once(servidor, 'close');
        },
    };
}

// A header of the message's text (unfolded), or '' when it has none.
export function cabecalho(dados, nome) {
    const cabecalhos = dados.split('\r\n\r\n')[0].replace(/\r\n[ \t]+/g, ' ');
    const linha = cabecalhos.split('\r\n').find((l) => l.toLowerCase().startsWith(nome.toLowerCase() + ':'));
    return linha ? linha.slice(nome.length + 1).trim() : '';
}

// The text of the message's first part sent in base64, decoded ('' when it has none).
export function textoBase64(dados) {
    const m = /Content-Transfer-Encoding: base64\r\n(?:[^\r\n]+\r\n)*\r\n([A-Za-z0-9+/=\r\n]+)/i.exec(dados);
    return m ? Buffer.from(m[1].replace(/\r\n/g, ''), 'base64').toString('utf8') : '';
}
