// The tests of a file run in an order drawn at random, each from an attacker address of its own, so that none
// passes only because of what the test before it did or left. The seed is printed; QX_SEMENTE_TESTES=N runs that
// order again.
import { test as testeNode } from 'node:test';
import { novoAtacante } from './rede.mjs';

const testes = [];

// Takes the test as node:test's `test` does; it is run by `rodarEmOrdemSorteada`.
export function test(...argumentos) {
    testes.push(argumentos);
}

// A small generator of numbers in [0, 1) from a 32-bit seed (mulberry32): the same seed, the same order.
function gerador(semente) {
    let a = semente >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// Called once at the end of the file, after its tests are declared.
export function rodarEmOrdemSorteada() {
    const dada = Number.parseInt(process.env.QX_SEMENTE_TESTES ?? '', 10);
    const semente = Number.isInteger(dada) ? dada : Math.floor(Math.random() * 2 ** 31);
    console.log(`ordem dos testes sorteada com a semente ${semente} (QX_SEMENTE_TESTES=${semente} repete a ordem)`);
    const sortear = gerador(semente);
    const ordem = [...testes];
    for (let i = ordem.length - 1; i > 0; i--) {
        const j = Math.floor(sortear() * (i + 1));
        [ordem[i], ordem[j]] = [ordem[j], ordem[i]];
    }
    for (const argumentos of ordem) {
        const corpo = argumentos[argumentos.length - 1];
        testeNode(...argumentos.slice(0, -1), (t) => {
            novoAtacante();
            return corpo(t);
        });
    }
}
