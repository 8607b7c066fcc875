// The server under the attacks that once stopped it or took its memory: during each, a normal client on another
// address keeps loading its page, alternating with the same page of a second server of the same build that nobody
// attacks. Both loads share the machine, its load and the client's thread, so what sets them apart is the attack: the
// attacked page's median at most ten times the control's median, its 95th percentile at most twenty times the
// control's (the attacker's own work takes the server's CPU; a stalled server holds back many pages and takes far
// more); and the attacked server's resident memory grows by less than 64 MB. Both servers run on the demo company,
// whose employee prints his payslip on the attacked one during the attack of slow readers.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';
import { criarEmpresaDemo, iniciarServidor, loginDoPerfil, loginsImpressos } from '../browser/support/servidor.mjs';
import {
    ATACANTE, CLIENTE, abrirSessao, conectar, descritores, esperar, evento, lidoPeloServidor, memoria, navegador, pedir,
    status,
} from './support/rede.mjs';
import { rodarEmOrdemSorteada, test } from './support/ordem.mjs';

const VEZES_MEDIANA = 10;
const VEZES_MAIS_LENTA = 20;
const CARGAS_ANTES = 20;
const LIMITE_MEMORIA = 64 * 1024 * 1024;
const FILES = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'files');
const MESES = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
    'Novembro', 'Dezembro'];

let empresa;
let servidor;
let porta;
let sessao;
let controle;
let sessaoControle;
let colaborador;
let recibo;

before(async () => {
    empresa = criarEmpresaDemo();
    [servidor, controle] = await Promise.all([iniciarServidor({}, empresa.config), iniciarServidor({}, empresa.config)]);
    porta = Number(new URL(servidor.url).port);
    sessao = await abrirSessao(servidor.url, CLIENTE);
    sessaoControle = await abrirSessao(controle.url, CLIENTE);
    // The first pages of a process build what every later page reuses (templates, the thread's buffers).
    for (let i = 0; i < 20; i++) {
        await carregarPagina(servidor.url, sessao);
        await carregarPagina(controle.url, sessaoControle);
    }
    // The demo's employee logs in through his login page, and his latest payslip is printed once: the first PDF of a
    // process loads what every later one reuses (the fonts).
    const { login, senha } = loginDoPerfil(loginsImpressos(empresa), 'Colaborador (equipe Produção)');
    colaborador = navegador(servidor.url, CLIENTE);
    await colaborador.pedir(null, '/colab/');
    await colaborador.pedir({ qx_control: 'LNKLOGIN', TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha });
    await colaborador.pedir(null, '/colab/recibo/');
    const mes = />([A-Za-zç]+)\/(\d{4}) - /.exec(colaborador.html);
    assert.ok(mes, 'a lista de recibos do colaborador não mostrou um mês: ' + colaborador.html.slice(0, 2000));
    recibo = `/colab/recibo/${MESES.indexOf(mes[1]) + 1}/${mes[2]}/fol`;
    await reciboInteiro();
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log());
    await Promise.all([servidor?.parar(), controle?.parar()]);
    empresa?.apagar();
});

// The employee prints his payslip, and its PDF is fetched as the viewer fetches it (its address answers once): the
// whole file, as its length says, from its header to its end.
async function reciboInteiro() {
    const pagina = await colaborador.pedir(null, recibo);
    const arquivo = /file=%2Fqx%2Fcache%2F([0-9a-f]+)/.exec(colaborador.html)?.[1];
    assert.ok(pagina.status === 200 && arquivo, `o recibo não foi impresso (${pagina.status})`);
    const pdf = await colaborador.pedir(null, '/qx/cache/' + arquivo);
    assert.equal(pdf.status, 200);
    assert.equal(pdf.headers['content-type'], 'application/pdf');
    assert.equal(pdf.body.length, Number(pdf.headers['content-length']), 'o PDF chegou cortado');
    assert.equal(pdf.body.subarray(0, 5).toString('latin1'), '%PDF-');
    assert.match(pdf.body.subarray(-16).toString('latin1'), /%%EOF\s*$/, 'o PDF chegou sem o fim');
}

async function carregarPagina(url, s) {
    const pagina = await pedir(url + '/', { origem: CLIENTE, headers: { cookie: s.cookie } });
    assert.equal(pagina.status, 200);
    return pagina.ms;
}

// Runs an attack while the normal client loads its page over and over and the server's memory is sampled.
async function sobAtaque(ataque) {
    const antes = [];
    for (let i = 0; i < CARGAS_ANTES; i++) antes.push(await carregarPagina(servidor.url, sessao));
    const base = memoria(servidor.pid);
    let pico = base;
    const amostras = setInterval(() => (pico = Math.max(pico, memoria(servidor.pid))), 25);
    const parar = new Int32Array(new SharedArrayBuffer(4));
    const tempos = [];
    const controles = [];
    const cliente = new Worker(new URL('./support/cliente.mjs', import.meta.url), {
        workerData: {
            url: servidor.url,
            cookie: sessao.cookie,
            urlControle: controle.url,
            cookieControle: sessaoControle.cookie,
            parar,
        },
    });
    const clienteTerminou = new Promise((resolve, reject) => {
        cliente.on('error', reject);
        cliente.on('exit', resolve);
    });
    // The attack starts once the client's thread has loaded its first page: a thread still starting would count as
    // pages the server did not serve.
    await Promise.race([new Promise((resolve) => cliente.once('message', resolve)), clienteTerminou]);
    cliente.on('message', ({ ms, msControle }) => {
        tempos.push(ms);
        controles.push(msControle);
    });
    try {
        await ataque();
    } finally {
        Atomics.store(parar, 0, 1);
        await clienteTerminou;
        clearInterval(amostras);
    }
    pico = Math.max(pico, memoria(servidor.pid));
    const [mediana, medianaControle] = [medianaDe(tempos), medianaDe(controles)];
    const [pior, piorControle] = [percentil95(tempos), percentil95(controles)];
    // A page takes at least a millisecond in these figures: below that the timer's rounding, not the server, decides.
    const [refMediana, refPior] = [Math.max(medianaControle, 1), Math.max(piorControle, 1)];
    console.log(`${tempos.length} páginas, mediana ${Math.round(mediana)} ms, 95% em até ${Math.round(pior)} ms e a mais lenta em ${Math.round(Math.max(...tempos))} ms; no servidor de controle, mediana ${Math.round(medianaControle)} ms e 95% em até ${Math.round(piorControle)} ms; antes do ataque, mediana ${Math.round(medianaDe(antes))} ms; memória +${Math.round((pico - base) / 1048576)} MB`);
    assert.ok(tempos.length >= 3, `o cliente carregou só ${tempos.length} páginas`);
    assert.ok(mediana <= VEZES_MEDIANA * refMediana, `a mediana foi ${Math.round(mediana)} ms, mais de ${VEZES_MEDIANA} vezes a do servidor de controle (${Math.round(medianaControle)} ms)`);
    assert.ok(pior <= VEZES_MAIS_LENTA * refPior, `o percentil 95 foi ${Math.round(pior)} ms, mais de ${VEZES_MAIS_LENTA} vezes o do servidor de controle (${Math.round(piorControle)} ms)`);
    const cresceu = pico - base;
    assert.ok(cresceu < LIMITE_MEMORIA, `a memória cresceu ${Math.round(cresceu / 1048576)} MB`);
}

function medianaDe(valores) {
    const v = [...valores].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// The time within which 95% of the loads came (nearest rank: with fewer than 20 loads, the slowest).
function percentil95(valores) {
    const v = [...valores].sort((a, b) => a - b);
    return v[Math.ceil(0.95 * v.length) - 1];
}

// Repeats a step on several parallel lanes until the time is over.
async function repetir(faixas, duracaoMs, passo) {
    const fim = Date.now() + duracaoMs;
    await Promise.all(Array.from({ length: faixas }, async () => {
        while (Date.now() < fim) await passo();
    }));
}

test('a request of many overlapping ranges of the largest files', { timeout: 120000 }, async () => {
    // A 1.2 KB header of ranges on the PDF worker once made a 1 GB answer; 6 KB on a larger file took 10 GB.
    const alvos = [
        ['vendor/pdfjs/build/pdf.worker.mjs', 400],
        ['vendor/pdfjs/build/pdf.mjs', 2000],
    ];
    for (const [arquivo] of alvos) assert.ok(existsSync(join(FILES, arquivo)), 'falta ' + arquivo + ' (scripts/setup)');
    await sobAtaque(() =>
        repetir(2, 3000, async () => {
            for (const [arquivo, intervalos] of alvos) {
                const range = 'bytes=' + Array(intervalos).fill('0-').join(',');
                const resposta = await pedir(`${servidor.url}/files/${arquivo}`, { origem: ATACANTE, headers: { range } });
                assert.equal(resposta.status, 200);
                assert.equal(resposta.body.length, statSync(join(FILES, arquivo)).size);
            }
        }),
    );
});

// Slow readers of the largest static file once held a copy of it each, up to the cap of the bytes waiting for clients
// (256 MB), and past that cap other clients' answers were cut: an answer now waits as where it is in the file's one
// copy, and another client gets the viewer whole meanwhile, and a logged-in employee his payslip's PDF.
test('160 slow readers of the PDF worker from 10 addresses, and the viewer and a payslip fetched whole meanwhile', { timeout: 120000 }, async () => {
    const lido = 'vendor/pdfjs/build/pdf.worker.mjs';
    const visor = 'vendor/pdfjs/build/pdf.mjs';
    for (const arquivo of [lido, visor]) assert.ok(existsSync(join(FILES, arquivo)), 'falta ' + arquivo + ' (scripts/setup)');
    // Addresses of their own, apart from those the other tests draw.
    const enderecos = Array.from({ length: 10 }, (_, i) => `127.1.0.${i + 1}`);
    const lentas = [];
    await sobAtaque(async () => {
        // Each connection reads the answer's first bytes and then nothing more: the rest waits on the server.
        for (const origem of enderecos)
            for (let c = 0; c < 16; c++) {
                const conexao = conectar(porta, origem);
                lentas.push(conexao);
                conexao.primeiros = new Promise((resolve) => {
                    conexao.socket.once('data', () => {
                        conexao.socket.pause();
                        resolve();
                    });
                    conexao.socket.once('close', resolve);
                });
                await conexao.aberta;
                await conexao.escrever(`GET /files/${lido} HTTP/1.1\r\nHost: a\r\n\r\n`);
            }
        await Promise.all(lentas.map((c) => c.primeiros));
        // For a few seconds, so that the client's thread loads its page meanwhile.
        await Promise.all([
            repetir(1, 3000, async () => {
                const resposta = await pedir(`${servidor.url}/files/${visor}`, { origem: CLIENTE });
                assert.equal(resposta.status, 200);
                assert.equal(resposta.body.length, statSync(join(FILES, visor)).size, 'o visualizador chegou cortado');
            }),
            reciboInteiro(),
        ]);
    }).finally(() => lentas.forEach((c) => c.fechar()));
});

// Connections that send nothing, 16 from each of 70 addresses, once filled the reception's room for heads, and a browser
// whose head came in two packets was closed unanswered: now the addresses holding the most give up their places first.
test('1,120 connections from 70 addresses that send nothing, and a head in two packets answered meanwhile', { timeout: 120000 }, async () => {
    const mudas = [];
    await sobAtaque(async () => {
        const antes = descritores(servidor.pid);
        for (let a = 0; a < 70; a++)
            for (let c = 0; c < 16; c++) mudas.push(conectar(porta, `127.2.0.${a + 1}`));
        await Promise.allSettled(mudas.map((c) => c.aberta));
        // The server holds them once the kernel hands them over, after its wait for a first byte.
        while (descritores(servidor.pid) < antes + 1000) await esperar(50);
        const emPartes = conectar(porta, '127.2.1.1');
        await emPartes.aberta;
        await emPartes.escrever('GET /files/img/favicon.ico HTTP/1.1\r\nHost: a\r\n');
        // The rest of the head comes in a packet of its own, once the server has read the first.
        await lidoPeloServidor(porta, emPartes);
        await emPartes.escrever('Connection: close\r\n\r\n');
        assert.equal(status(await emPartes.resposta), 200);
    }).finally(() => mudas.forEach((c) => c.fechar()));
});

test('a flood of headers', { timeout: 120000 }, async () => {
    // Eight connections at a time, each sending 64 KB header lines until it is answered (60 MB were once read whole).
    const linha = `X-Flood: ${'a'.repeat(64 * 1024)}\r\n`;
    await sobAtaque(() =>
        repetir(8, 3000, async () => {
            const conexao = conectar(porta, ATACANTE);
            await conexao.aberta;
            await conexao.escrever('GET / HTTP/1.1\r\n');
            for (let enviados = 0; enviados < 60 * 1024 * 1024 && !conexao.respondeu() && !conexao.socket.destroyed;) {
                enviados += linha.length;
                await conexao.escrever(linha);
            }
            const s = status(await conexao.resposta);
            assert.ok(s === 431 || s === 503 || s === 0, 'resposta ' + s);
        }),
    );
});

test('40 slow connections sending a header line every 10 seconds', { timeout: 120000 }, async () => {
    // The attacker keeps 40 connections open, opening a new one a second after one is closed, for longer than the
    // deadline of a head.
    let parar = false;
    const lenta = async () => {
        while (!parar) {
            const conexao = conectar(porta, ATACANTE);
            try {
                await conexao.aberta;
            } catch {
                await esperar(1000);
                continue;
            }
            await conexao.escrever('GET / HTTP/1.1\r\n');
            const fechou = conexao.resposta;
            for (let n = 0; !parar && !conexao.socket.destroyed; n++) {
                const proxima = await Promise.race([fechou.then(() => 'fechou'), esperar(10000)]);
                if (proxima === 'fechou' || parar) break;
                await conexao.escrever(`X-Lento-${n}: a\r\n`);
            }
            conexao.fechar();
            if (!parar) await esperar(1000);
        }
    };
    await sobAtaque(async () => {
        const lentas = Array.from({ length: 40 }, lenta);
        await esperar(12000);
        parar = true;
        await Promise.all(lentas);
    });
});

// Sessions per address are capped by the framework's sessions; the listener only answers each request.
test('8,000 new sessions from one address', { timeout: 180000 }, async () => {
    let restantes = 8000;
    await sobAtaque(() =>
        Promise.all(Array.from({ length: 8 }, async () => {
            while (restantes-- > 0) await pedir(servidor.url + '/', { origem: ATACANTE });
        })),
    );
});

// First visits cost an attacker nothing: from 40 addresses they once took all 10,000 sessions, and every new browser
// was refused. Now they only replace each other, and a browser that comes meanwhile gets its session and logs in. The
// first 256 of each address are served; past them an address waits for its turns, and is refused meanwhile.
test('10,240 first visits from 40 addresses, and a new browser logs in meanwhile', { timeout: 180000 }, async () => {
    const enderecos = Array.from({ length: 40 }, (_, i) => `127.0.0.${10 + i}`);
    const inundar = (porEndereco, recusadas = false) =>
        Promise.all(enderecos.map(async (origem) => {
            for (let i = 0; i < porEndereco; i++) {
                const resposta = await pedir(servidor.url + '/', { origem });
                if (recusadas && resposta.status === 503) continue;
                assert.equal(resposta.status, 200, resposta.body.toString());
            }
        }));
    await sobAtaque(async () => {
        await inundar(256);
        const novo = await abrirSessao(servidor.url, '127.0.0.3');
        assert.equal(novo.pagina.status, 200);
        const login = await evento(servidor.url, novo, 'LNKENTRAR', '127.0.0.3');
        assert.equal(login.status, 200);
        assert.match(login.body.toString(), /Logado/);
        const logado = String(login.headers['set-cookie']).split(';')[0];
        assert.notEqual(logado, novo.cookie, 'the login gives the session a new id');
        await inundar(64, true);
        const depois = await pedir(servidor.url + '/', { origem: '127.0.0.3', headers: { cookie: logado } });
        assert.equal(depois.status, 200);
        assert.equal(depois.headers['set-cookie'], undefined, 'the logged-in session is still open');
        assert.match(depois.body.toString(), /Logado/);
    });
});

rodarEmOrdemSorteada();
