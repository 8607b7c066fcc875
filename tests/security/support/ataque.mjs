// Plays a hostile client's attack against the portal while a logged-in employee reloads his home on a thread of his own
// (every home must be answered, within the request's 15-second guard: a stalled server fails it), and a person does
// what `durante` does, which must succeed. `ataque(alvo, emCurso)` runs until `alvo.parar()` is true (`alvo.parado`
// resolves then, for an attack that only holds what it opened) and calls
// `emCurso()` once the attack holds what it means to hold; the person starts then, and the test ends once the person is
// done and the employee has loaded `cargas` more homes. The times of the homes are printed.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { Worker } from 'node:worker_threads';
import { criarEmpresaDemo, iniciarServidor } from '../../browser/support/servidor.mjs';
import { CLIENTE, esperar, navegador } from './rede.mjs';

export async function jogarAtaque(servidor, cookieDoEmpregado, { nome, ataque, durante, cargas = 8 }) {
    const parar = new Int32Array(new SharedArrayBuffer(4));
    const tempos = [];
    const recarga = new Worker(new URL('./cliente.mjs', import.meta.url), {
        workerData: { url: servidor.url, cookie: cookieDoEmpregado, marca: 'LNKMENUHOMECOLABORADOR', parar },
    });
    const recargaTerminou = new Promise((resolve, reject) => {
        recarga.on('error', reject);
        recarga.on('exit', resolve);
    });
    let aoCarregar = () => {};
    recarga.on('message', ({ ms }) => {
        tempos.push(ms);
        aoCarregar();
    });
    let pararAtaque;
    const alvo = { parar: () => Atomics.load(parar, 0) === 1, parado: new Promise((resolve) => (pararAtaque = resolve)) };
    let emCurso;
    const atacando = new Promise((resolve) => (emCurso = resolve));
    const ataqueTerminou = ataque(alvo, emCurso);
    try {
        await Promise.race([atacando, recargaTerminou]);
        const antes = tempos.length;
        if (durante) await durante();
        // The attack holds its connections while the employee loads his pages.
        const carregadas = new Promise((resolve) => {
            aoCarregar = () => tempos.length >= antes + cargas && resolve();
            aoCarregar();
        });
        await Promise.race([carregadas, recargaTerminou]);
    } finally {
        Atomics.store(parar, 0, 1);
        pararAtaque();
        await Promise.all([recargaTerminou, ataqueTerminou]);
    }
    const ordenados = [...tempos].sort((a, b) => a - b);
    console.log(`${nome}: ${tempos.length} homes, mediana ${Math.round(ordenados[ordenados.length >> 1])} ms, ` +
        `a mais lenta em ${Math.round(ordenados[ordenados.length - 1])} ms`);
}

// Keeps up to `quantas` lanes of an attacker's connections going until the attack stops, each lane opening its next
// connection once the server closed the last.
export async function emFaixas(alvo, quantas, conexao) {
    await Promise.all(Array.from({ length: quantas }, async (_, i) => {
        while (!alvo.parar()) {
            await conexao(i);
            if (!alvo.parar()) await esperar(200);
        }
    }));
}

// The portal alone on its port, on the demo company, with a logged-in employee (a browser from CLIENTE) whose home the
// attacks' tests reload: started before the file's tests, handed then to `iniciado` (its `empresa`, `servidor`, `porta`
// and `empregado`), and stopped after them.
export function portalComEmpregado(iniciado) {
    const portal = {};
    before(async () => {
        portal.empresa = criarEmpresaDemo();
        portal.servidor = await iniciarServidor({}, portal.empresa.config);
        portal.porta = Number(new URL(portal.servidor.url).port);
        portal.empregado = navegador(portal.servidor.url, CLIENTE);
        const home = await portal.empregado.pedir(null, '/teste/colaborador');
        assert.match(home.body.toString(), /LNKMENUHOMECOLABORADOR/, 'o colaborador não chegou à home');
        iniciado(portal);
    });
    after(async () => {
        if (process.env.QX_LOG) console.log(portal.servidor?.log());
        await portal.servidor?.parar();
        portal.empresa?.apagar();
    });
}
