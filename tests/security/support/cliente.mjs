// The normal client of the load tests, on a thread of its own: it loads its page over and over, posting each load's
// time in milliseconds, until the flag it was given is set; a page that is not served ends the thread with an error.
// On the tests' own thread the attack's sockets keep the event loop busy, and a page timed there would count that
// wait as the server's.
import { parentPort, workerData } from 'node:worker_threads';
import { CLIENTE, esperar, pedir } from './rede.mjs';

const { url, cookie, parar } = workerData;
while (Atomics.load(parar, 0) === 0) {
    const pagina = await pedir(url + '/', { origem: CLIENTE, headers: { cookie } });
    if (pagina.status !== 200) throw new Error('a página respondeu ' + pagina.status);
    parentPort.postMessage(pagina.ms);
    await esperar(100);
}
