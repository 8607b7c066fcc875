// Hostile clients against the portal alone on its port, on the demo company: while each attack of the table below
// runs, a logged-in employee reloads his home on a thread of his own, and every home must be answered (within the
// request's 15-second guard: a stalled server fails it). The attacks come from addresses of their own. The time of the
// home under each attack, beside its time alone, is bench_web_load's to measure (bench/README.md); here it is only
// printed.
//
// A row of `ataques`: `nome`, and `ataque(alvo, emCurso)`, which runs until `alvo.parar()` is true and calls `emCurso()`
// once the attack holds what it means to hold; `durante(alvo)`, when given, is what a person does on the test's thread
// meanwhile and must succeed.
import { test } from 'node:test';
import { emFaixas, jogarAtaque, portalComEmpregado } from './support/ataque.mjs';
import { fotoDoCandidato as fotoDeCandidato } from './support/candidato.mjs';
import { abrirSessao, conectar, esperar } from './support/rede.mjs';

// Pages the employee loads during each attack, at least.
const CARGAS = 8;
// The largest file served under /files.
const ARQUIVO_GRANDE = '/files/vendor/pdfjs/build/pdf.worker.mjs';

let empresa;
let servidor;
let porta;
let empregado;

portalComEmpregado((portal) => ({ empresa, servidor, porta, empregado } = portal));

// Waves of connections that ask for the largest file ten times over and never read the answers (the socket paused: the
// client's window closes once the system's buffers on both ends are full, some megabytes, as a 4 KB window would at
// once), from four addresses, a wave every two seconds, each connection kept until the attack stops.
async function leitoresLentos(alvo, emCurso) {
    const abertas = [];
    for (let onda = 0; !alvo.parar(); onda++) {
        for (let i = 0; i < 16; i++) {
            const c = conectar(porta, `127.0.1.${1 + (i % 4)}`);
            c.socket.pause();
            abertas.push(c);
            c.aberta.then(() => c.escrever(`GET ${ARQUIVO_GRANDE} HTTP/1.1\r\nHost: a\r\n\r\n`.repeat(10)), () => {});
        }
        if (onda === 1) emCurso();
        await esperar(2000);
    }
    for (const c of abertas) c.fechar();
}

// Anonymous posts announcing 8 MB of files, from four addresses, two each, that then send a byte every 4 seconds.
async function enviosPingados(alvo, emCurso) {
    let cabecalhos = 0;
    await emFaixas(alvo, 8, async (i) => {
        const c = conectar(porta, `127.0.2.${1 + (i % 4)}`);
        try {
            await c.aberta;
        } catch {
            return;
        }
        await c.escrever('POST / HTTP/1.1\r\nHost: a\r\nContent-Type: multipart/form-data; boundary=XX\r\n' +
            'Content-Length: 8000000\r\n\r\n');
        if (++cabecalhos === 8) emCurso();
        const fechou = c.resposta.then(() => true);
        while (!alvo.parar() && !(await Promise.race([fechou, esperar(4000).then(() => false)])))
            await c.escrever('-');
        c.fechar();
    });
}

// Posts of 16 MB of files from four other addresses, two each, each showing the form token of an anonymous session of
// its own (a first visit gives one), that then send 52 bytes every tenth of a second: above the minimum rate of 500
// bytes a second, so each would go on for more than eight hours.
async function enviosComTokenPingados(alvo, emCurso) {
    let comecados = 0;
    await emFaixas(alvo, 8, async (i) => {
        const origem = `127.0.2.${5 + (i % 4)}`;
        let c;
        try {
            const sessao = await abrirSessao(servidor.url, origem);
            c = conectar(porta, origem);
            await c.aberta;
            const inicio = `--XX\r\nContent-Disposition: form-data; name="qx_csrf"\r\n\r\n${sessao.csrf}\r\n` +
                '--XX\r\nContent-Disposition: form-data; name="ABRIRARQUIVO"; filename="a.jpg"\r\n' +
                'Content-Type: image/jpeg\r\n\r\n';
            await c.escrever(`POST / HTTP/1.1\r\nHost: a\r\nCookie: ${sessao.cookie}\r\n` +
                'Content-Type: multipart/form-data; boundary=XX\r\nContent-Length: 16000000\r\n\r\n' +
                inicio + 'x'.repeat(2048 - inicio.length));
        } catch {
            c?.fechar();
            return;
        }
        if (++comecados === 8) emCurso();
        const fechou = c.resposta.then(() => true);
        while (!alvo.parar() && !(await Promise.race([fechou, esperar(100).then(() => false)])))
            await c.escrever('x'.repeat(52));
        c.fechar();
    });
}

// The demo's candidate sends his photo from an address of his own, and it is stored.
const fotoDoCandidato = () => fotoDeCandidato(servidor, empresa, '127.0.0.3');

export const ataques = [
    { nome: 'leitores lentos do maior arquivo, em ondas de 16 conexões de 4 endereços', ataque: leitoresLentos },
    {
        nome: '8 envios anônimos de 4 endereços que pingam um byte a cada 4 s',
        ataque: enviosPingados,
        durante: fotoDoCandidato,
    },
    {
        nome: '8 envios de 4 endereços com o token de uma sessão anônima, a 520 bytes por segundo',
        ataque: enviosComTokenPingados,
        durante: fotoDoCandidato,
    },
];

for (const linha of ataques)
    test(linha.nome, { timeout: 180000 }, () =>
        jogarAtaque(servidor, 'QXSID=' + empregado.cookie, { ...linha, cargas: CARGAS }));
