// The reception's rooms under the attacks that once filled them, against a real `quorinax serve` on the demo company:
// the answers being sent, filled by slow readers from 70 addresses while a person fetches the PDF viewer and his
// payslip whole; the connections a process may hold, when it is started as a service usually is (1,024 open files),
// filled by connections that send nothing while a browser gets a file and a page; and what a process that died left in
// the temporary folder, which the next start of the same installation removes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { iniciarServidor, loginDoPerfil, loginsImpressos } from '../browser/support/servidor.mjs';
import { jogarAtaque, portalComEmpregado } from './support/ataque.mjs';
import { CLIENTE, conectar, esperar, navegador } from './support/rede.mjs';

const FILES = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'files');
const MESES = ['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro', 'Outubro',
    'Novembro', 'Dezembro'];
const VISOR = 'vendor/pdfjs/build/pdf.mjs';
const TRABALHADOR = 'vendor/pdfjs/build/pdf.worker.mjs';

let empresa;
let servidor;
let porta;
let empregado;

portalComEmpregado((portal) => ({ empresa, servidor, porta, empregado } = portal));

// Static files fetched whole from `origem` on one connection, asked for together as a browser may pipeline them, by a
// person whose link takes about 4 MB a second: what of an answer the socket has no room for waits in the server for
// her to read it, as on any real link. Each answer must come whole, as its length says.
async function arquivosInteiros(url, arquivos, origem) {
    const { port } = new URL(url);
    const recebido = await new Promise((resolve, reject) => {
        const partes = [];
        const socket = net.connect({ host: '127.0.0.1', port: Number(port), localAddress: origem });
        socket.setTimeout(15000, () => socket.destroy(new Error('sem resposta: ' + arquivos)));
        socket.on('error', reject);
        socket.on('connect', () =>
            socket.write(arquivos.map((a) => `GET /files/${a} HTTP/1.1\r\nHost: a\r\n\r\n`).join('')));
        socket.on('data', (d) => {
            partes.push(d);
            socket.pause();
            setTimeout(() => socket.resume(), 15);
        });
        socket.on('close', () => resolve(Buffer.concat(partes)));
        // Once the last answer is whole, the person is done.
        socket.on('data', () => respostas(Buffer.concat(partes)).length === arquivos.length && socket.end());
    });
    const lidas = respostas(recebido);
    arquivos.forEach((arquivo, i) => {
        assert.equal(lidas[i]?.status, 200, arquivo);
        assert.equal(lidas[i].corpo.length, statSync(join(FILES, arquivo)).size, arquivo + ' chegou cortado');
    });
}

// The answers whole in the bytes received, by their lengths.
function respostas(bytes) {
    const lidas = [];
    for (let inicio = 0; ;) {
        const fim = bytes.indexOf('\r\n\r\n', inicio);
        if (fim < 0) return lidas;
        const cabecalho = bytes.subarray(inicio, fim).toString('latin1');
        const tamanho = Number(/\r\ncontent-length: *(\d+)/i.exec(cabecalho)?.[1] ?? 0);
        if (bytes.length < fim + 4 + tamanho) return lidas;
        lidas.push({ status: Number(cabecalho.slice(9, 12)), corpo: bytes.subarray(fim + 4, fim + 4 + tamanho) });
        inicio = fim + 4 + tamanho;
    }
}

// The demo's employee logs in from an address of his own, prints his latest payslip and fetches its PDF as the viewer
// does: the whole file, from its header to its end.
async function reciboInteiro(origem) {
    const { login, senha } = loginDoPerfil(loginsImpressos(empresa), 'Colaborador (equipe Produção)');
    const colaborador = navegador(servidor.url, origem);
    await colaborador.pedir(null, '/colab/');
    await colaborador.pedir({ qx_control: 'LNKLOGIN', TXTUSUARIOCOLABORADOR: login, TXTSENHACOLABORADOR: senha });
    await colaborador.pedir(null, '/colab/recibo/');
    const mes = />([A-Za-zç]+)\/(\d{4}) - /.exec(colaborador.html);
    assert.ok(mes, 'a lista de recibos do colaborador não mostrou um mês');
    const pagina = await colaborador.pedir(null, `/colab/recibo/${MESES.indexOf(mes[1]) + 1}/${mes[2]}/fol`);
    const arquivo = /file=%2Fqx%2Fcache%2F([0-9a-f]+)/.exec(colaborador.html)?.[1];
    assert.ok(pagina.status === 200 && arquivo, `o recibo não foi impresso (${pagina.status})`);
    const pdf = await colaborador.pedir(null, '/qx/cache/' + arquivo);
    assert.equal(pdf.status, 200);
    assert.equal(pdf.body.length, Number(pdf.headers['content-length']), 'o PDF chegou cortado');
    assert.equal(pdf.body.subarray(0, 5).toString('latin1'), '%PDF-');
    assert.match(pdf.body.subarray(-16).toString('latin1'), /%%EOF\s*$/, 'o PDF chegou sem o fim');
}

// A connection that asks for a file and reads its answer at 700 bytes a second, above the minimum rate: 70 bytes at a
// time, every tenth of a second. `primeiros` resolves once its first bytes came (or it closed).
function leitorLento(origem, arquivo) {
    let primeiros;
    const conexao = {
        primeiros: new Promise((resolve) => (primeiros = resolve)),
        fechar: () => socket.destroy(),
    };
    const socket = net.connect({
        host: '127.0.0.1',
        port: porta,
        localAddress: origem,
        onread: {
            buffer: Buffer.alloc(70),
            callback: () => {
                primeiros();
                socket.pause();
                setTimeout(() => socket.resume(), 100);
            },
        },
    });
    socket.on('error', () => {});
    socket.on('close', () => primeiros());
    // Ten times over: an answer that fits in the sockets' buffers leaves the next waiting in the server.
    socket.on('connect', () => socket.write(`GET /files/${arquivo} HTTP/1.1\r\nHost: a\r\n\r\n`.repeat(10)));
    return conexao;
}

test('70 addresses with 16 slow readers each of the PDF worker, and the viewer and a payslip fetched whole meanwhile', { timeout: 600000 }, async () => {
    for (const arquivo of [VISOR, TRABALHADOR]) assert.ok(existsSync(join(FILES, arquivo)), 'falta ' + arquivo + ' (scripts/setup)');
    await jogarAtaque(servidor, 'QXSID=' + empregado.cookie, {
        nome: '1.120 leitores lentos',
        durante: () => Promise.all([
            arquivosInteiros(servidor.url, [TRABALHADOR, VISOR], '127.0.0.4'),
            reciboInteiro('127.0.0.5'),
        ]),
        ataque: async (alvo, emCurso) => {
            const lentas = [];
            for (let a = 0; a < 70; a++)
                for (let c = 0; c < 16; c++) lentas.push(leitorLento(`127.6.0.${a + 1}`, TRABALHADOR));
            await Promise.all(lentas.map((c) => c.primeiros));
            emCurso();
            await alvo.parado;
            lentas.forEach((c) => c.fechar());
        },
    });
});

// A process started with 1,024 open files at most, soft and hard (as a service's unit may set them), and connections
// that send nothing, 16 from each of 270 addresses: the process sizes its rooms from what it may open and says so, and
// a browser's file and a page are answered meanwhile. Once a process that could not raise its limit was left unable to
// accept any connection for as long as they stayed.
test('4,320 connections that send nothing against a process of 1,024 open files, and a file and a page answered meanwhile', { timeout: 600000 }, async () => {
    const limitado = await iniciarServidor({}, empresa.config, ['prlimit', '--nofile=1024:1024', '--']);
    const mudas = [];
    try {
        assert.match(readFileSync(`/proc/${limitado.pid}/limits`, 'utf8'), /Max open files\s+1024\s+1024/);
        const sessao = navegador(limitado.url, CLIENTE);
        assert.equal((await sessao.pedir(null, '/')).status, 200);
        for (let a = 0; a < 270; a++)
            for (let c = 0; c < 16; c++) mudas.push(conectar(limitado.porta, `127.7.${1 + Math.floor(a / 200)}.${1 + (a % 200)}`));
        await Promise.allSettled(mudas.map((c) => c.aberta));
        for (let i = 0; i < 3; i++) {
            await arquivosInteiros(limitado.url, ['img/favicon.ico'], '127.0.0.6');
            assert.equal((await sessao.pedir(null, '/')).status, 200);
        }
        assert.match(limitado.log(), /limite de arquivos abertos do processo é 1024/);
    } finally {
        mudas.forEach((c) => c.fechar());
        await limitado.parar();
    }
    // Started with the usual soft limit under a higher hard one, a process raises it to the hard one.
    const elevado = await iniciarServidor({}, empresa.config, ['prlimit', '--nofile=1024:8192', '--']);
    try {
        assert.match(readFileSync(`/proc/${elevado.pid}/limits`, 'utf8'), /Max open files\s+8192\s+8192/);
        assert.doesNotMatch(elevado.log(), /limite de arquivos abertos/);
    } finally {
        await elevado.parar();
    }
});

// The temporary folders the process made: their names carry its number ("quorinax-envios-pid-start-installation-…").
function pastasDo(pid) {
    return readdirSync(tmpdir())
        .filter((nome) => nome.startsWith('quorinax-') && nome.split('-').at(-4) === String(pid))
        .map((nome) => join(tmpdir(), nome));
}

test('a start removes what a dead process of the same installation left in the temporary folder, and nothing else', { timeout: 120000 }, async () => {
    const pasta = mkdtempSync(join(tmpdir(), 'qx-instalacao-'));
    const [config, outra] = [join(pasta, 'a', 'WebConfig.ini'), join(pasta, 'b', 'WebConfig.ini')];
    mkdirSync(dirname(config));
    mkdirSync(dirname(outra));
    const servidores = [];
    const iniciar = async (arquivo) => {
        const s = await iniciarServidor({}, arquivo);
        servidores.push(s);
        return s;
    };
    try {
        const [morto, vivo, deOutra] = [await iniciar(config), await iniciar(config), await iniciar(outra)];
        const deixadas = pastasDo(morto.pid);
        // Its uploads and its session cache.
        assert.ok(deixadas.some((p) => p.includes('quorinax-envios-')), 'sem pasta de envios: ' + deixadas);
        assert.ok(deixadas.some((p) => p.includes('quorinax-cache-')), 'sem pasta de cache: ' + deixadas);
        const mantidas = [...pastasDo(vivo.pid), ...pastasDo(deOutra.pid)];
        assert.ok(mantidas.length >= 4);
        await morto.matar();
        await deOutra.matar();
        assert.ok(deixadas.every((p) => existsSync(p)), 'a morte do processo levou as pastas');
        await iniciar(config);
        assert.deepEqual(deixadas.filter((p) => existsSync(p)), [], 'pastas do processo morto ficaram');
        assert.ok(mantidas.every((p) => existsSync(p)), 'a partida levou pastas de um processo vivo ou de outra instalação');
    } finally {
        for (const s of servidores) await s.parar();
        for (const s of servidores) for (const p of pastasDo(s.pid)) rmSync(p, { recursive: true, force: true });
        rmSync(pasta, { recursive: true, force: true });
    }
});
