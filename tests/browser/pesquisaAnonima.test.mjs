// The anonymous survey's held answers reach the database through the real `quorinax serve`, as an operator runs it on
// the demo company: two employees answer in chromium with the batch at five (so the portal holds both), then the
// answers are written when the process is stopped with SIGTERM, and, on a second run, when HR finishes the survey
// while the process runs; HR moving the deadline into the past and back between the two answers writes nothing. Each
// time both answer sets are written in one transaction, on matrix rows that name nobody, and both people are marked
// answered; the log never says that a connection was missing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync } from 'node:fs';
import {
    criarEmpresaDemo, entrarColaborador, iniciarNavegador, iniciarServidor, loginDoPerfil, loginsImpressos,
    sqlDaEmpresa,
} from './support/servidor.mjs';
import { aguardarResposta, novaNavegacao } from './support/sessao.mjs';
import { responderQuestionario } from './support/questionario.mjs';

const PERFIS = ['Colaborador (equipe Produção)', 'Gestor (2 equipes)'];
const SEM_CONEXAO = 'Nenhuma conexão disponível';

describe('respostas retidas da pesquisa anônima no quorinax serve', () => {
    let empresa, logins, navegador, pesquisa, pessoas;
    const sql = (comando) => sqlDaEmpresa(empresa, comando);

    before(async () => {
        empresa = criarEmpresaDemo();
        logins = loginsImpressos(empresa);
        // Every held answer waits for five respondents; the deadline is looked at every second.
        appendFileSync(empresa.config, '\n[web]\nrespostasPorLoteAnonimo = 5\nintervaloPrazos = 1\n');
        pesquisa = sql("select id from pesquisas where nome = 'Pesquisa anônima de satisfação'");
        // The person's row among the survey's respondents (a CPF may have several records).
        pessoas = PERFIS.map((perfil) => sql('select a.idPessoa from pesq_clima_anon a join pessoas p on ' +
            `p.id = a.idPessoa where a.idPesquisa = ${pesquisa} and p.cpf = '${loginDoPerfil(logins, perfil).login}'`));
        navegador = await iniciarNavegador();
    });
    after(async () => {
        await navegador?.fechar();
        empresa?.apagar();
    });

    // The real program (not the test build) on the company's configuration.
    const iniciar = () => iniciarServidor({}, empresa.config, [], 0, process.env.QX_PORTAL);

    // The employee answers the anonymous survey and is told that his answers are held, and until when.
    async function responder(servidor, perfil) {
        const ambiente = { navegador };
        const { page, fechar } = await novaNavegacao(ambiente);
        await entrarColaborador(page, servidor.url, loginDoPerfil(logins, perfil));
        await aguardarResposta(page, () => page.locator('#LNKMENUPESQUISACLIMA').click());
        await page.locator('#CMBPESQUISAS').waitFor();
        const valor = await page.locator('#CMBPESQUISAS option', { hasText: 'Pesquisa anônima' }).getAttribute('value');
        const escolhida = page.locator('#CMBPESQUISAS option[selected]');
        if (!(await escolhida.count()) || (await escolhida.getAttribute('value')) !== valor)
            await aguardarResposta(page, () => page.locator('#CMBPESQUISAS').selectOption(valor));
        await page.locator('#questCorpo').waitFor();
        const quando = 'quando 5 participantes tiverem respondido, quando a pesquisa for finalizada ou quando o ' +
            'portal for encerrado';
        const aviso = page.locator('#LBLAVISOANONIMATO');
        assert.match(await aviso.innerText(), new RegExp('gravadas junto com as de outros participantes: ' +
            quando.replace(/[()]/g, '\\$&') + '\\.'));
        // Two sentences, each on a line of its own: the anonymity notice starts below the definitive answers' one.
        const [definitivas, anonimato] = await Promise.all(
            ['#LBLRODAPEANONIMO', '#LBLAVISOANONIMATO'].map((s) => page.locator(s).boundingBox()));
        assert.ok(anonimato.y >= definitivas.y + definitivas.height - 1, 'o aviso começa numa linha própria');
        await responderQuestionario(page, '');
        await aguardarResposta(page, () => page.locator('#LNKCONCLUIR').click());
        await page.locator('text=o questionário foi concluído com sucesso').waitFor();
        assert.match(await page.locator('#LBLRESPOSTASRETIDAS').innerText(),
            new RegExp('Suas respostas ficam guardadas no portal até serem gravadas junto com as de outros ' +
                'participantes: ' + quando.replace(/[()]/g, '\\$&') + '\\.'));
        await fechar();
    }

    // What the database holds of the two people and of the matrix rows answered after `antes` (the ids answered
    // before): their statuses, the transactions that wrote them, and the rows naming a person.
    function gravadas(antes) {
        const novas = `idPesquisa = ${pesquisa} and statusResposta = 3 and id not in (${antes.join(',') || 0})`;
        return {
            status: sql(`select string_agg(statusResposta::text, ' ' order by idPessoa) from pesq_clima_anon ` +
                `where idPesquisa = ${pesquisa} and idPessoa in (${pessoas.join(',')})`),
            matrizes: Number(sql(`select count(*) from pesq_clima_matriz_pessoas where ${novas}`)),
            comPessoa: Number(sql(`select count(*) from pesq_clima_matriz_pessoas where ${novas} ` +
                'and idPessoaAvaliador is not null')),
            comRespostas: Number(sql(`select count(distinct r.idMatriz) from pesq_respostas r join ` +
                `pesq_clima_matriz_pessoas m on m.id = r.idMatriz where m.${novas.replaceAll(' and ', ' and m.')}`)),
            transacoes: Number(sql('select count(distinct x) from (' +
                `select xmin::text x from pesq_clima_matriz_pessoas where ${novas} union all ` +
                `select r.xmin::text from pesq_respostas r join pesq_clima_matriz_pessoas m on m.id = r.idMatriz ` +
                `where m.${novas.replaceAll(' and ', ' and m.')} union all ` +
                `select xmin::text from pesq_clima_anon where idPesquisa = ${pesquisa} and idPessoa in ` +
                `(${pessoas.join(',')})) t`)),
        };
    }
    const respondidasAntes = () => sql(`select coalesce(string_agg(id::text, ','), '') from ` +
        `pesq_clima_matriz_pessoas where idPesquisa = ${pesquisa} and statusResposta = 3`).split(',').filter(Boolean);
    const nadaGravado = { status: '1 1', matrizes: 0, comPessoa: 0, comRespostas: 0, transacoes: 1 };
    const ambasGravadas = { status: '3 3', matrizes: 2, comPessoa: 0, comRespostas: 2, transacoes: 1 };

    test('SIGTERM grava as respostas retidas de duas pessoas numa transação', { timeout: 600000 }, async () => {
        const antes = respondidasAntes();
        const servidor = await iniciar();
        try {
            for (const perfil of PERFIS) await responder(servidor, perfil);
            assert.deepEqual(gravadas(antes), nadaGravado);
        } finally {
            await servidor.parar();
        }
        assert.deepEqual(gravadas(antes), ambasGravadas);
        assert.ok(!servidor.log().includes(SEM_CONEXAO), servidor.log());
    });

    // Returns once the process holding answers has looked at the survey in two turns of its watcher begun after the
    // call (so one whole turn saw what HR had just done), or once anything of the two people was written.
    async function esperarDuasVoltas(antes) {
        const desde = sql('select clock_timestamp()');
        const voltas = new Set();
        while (voltas.size < 2 && gravadas(antes).status === '1 1') {
            for (const inicio of sql("select a.query_start from pg_stat_activity a where a.pid in (select l.pid " +
                "from pg_locks l where l.locktype = 'advisory' and l.granted) and a.query like " +
                `'select status from %' and a.query_start > '${desde}'`).split('\n').filter(Boolean))
                voltas.add(inicio);
            await new Promise((r) => setImmediate(r));
        }
    }

    test('o RH que move o prazo não grava lotes de uma pessoa; a pesquisa finalizada grava as retidas',
        { timeout: 600000 }, async () => {
        // The two people answer again, as if the first run had never written them.
        sql(`update pesq_clima_anon set statusResposta = 1 where idPesquisa = ${pesquisa} and idPessoa in ` +
            `(${pessoas.join(',')})`);
        const antes = respondidasAntes();
        const servidor = await iniciar();
        try {
            // HR's loop: one answer held, the deadline to yesterday; back to today, one more answer, yesterday again.
            // The answers stay held: no batch of one person is written.
            for (const perfil of PERFIS) {
                sql(`update pesquisas set dataLimite = current_date where id = ${pesquisa}`);
                await responder(servidor, perfil);
                sql(`update pesquisas set dataLimite = current_date - 1 where id = ${pesquisa}`);
                await esperarDuasVoltas(antes);
                assert.deepEqual(gravadas(antes), nadaGravado);
            }
            // HR finishes the survey: the watcher's next turn writes what it holds.
            sql(`update pesquisas set status = 'F' where id = ${pesquisa}`);
            while (gravadas(antes).status !== '3 3')
                await new Promise((r) => setImmediate(r));
            assert.deepEqual(gravadas(antes), ambasGravadas);
            assert.ok(!servidor.log().includes(SEM_CONEXAO), servidor.log());
        } finally {
            await servidor.parar();
        }
    });
});
