// The employee's workflow requests in chromium on the demo company, with the workflow server's stand-in beside the
// portal (the fixture scripts/demo writes): the printed employee sees his active tasks in the badge, opens
// "Solicitações ativas", a flow's diagram and a task's form, sends it and comes back without it; starts a flow whose
// first task is his group's and lands on its form; no serious or critical accessibility fault on the task list and
// the start page; and with the stand-in stopped the pages give the connection message and the badge 0.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { entrarComPerfil, violacoes } from './support/sessao.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

const fixtureDemo = join(dirname(fileURLToPath(import.meta.url)), '..', 'support', 'qdm', 'fixture_demo.py');
const PERFIL = 'Colaborador (equipe Produção)';

// The stand-in with the demo's fixture for the printed employee, on a free port; its address in the company's
// configuration.
async function iniciarWorkflow(ambiente) {
    const login = ambiente.login(PERFIL);
    const [pessoal, profissional, nome] = ambiente.sql(
        "select coalesce(email, '') || '|' || coalesce(emailEmpresa, '') || '|' || nome from pessoas " +
        `where cpf = '${login.login}'`).split('|');
    const pasta = mkdtempSync(join(tmpdir(), 'qx-qdm-'));
    const fixture = join(pasta, 'fixture.json');
    writeFileSync(fixture, execFileSync('python3', [fixtureDemo, login.senha, pessoal, profissional, nome]), { mode: 0o600 });
    if (!process.env.QX_QDM_STANDIN) throw new Error('QX_QDM_STANDIN não definido');
    const processo = spawn(process.env.QX_QDM_STANDIN, ['--fixture', fixture], { stdio: ['ignore', 'pipe', 'pipe'] });
    let saida = '';
    processo.stderr.on('data', () => {});
    const porta = await new Promise((resolve, reject) => {
        processo.stdout.on('data', (d) => {
            saida += d;
            const m = /pronto (\d+)/.exec(saida);
            if (m) resolve(m[1]);
        });
        processo.on('exit', () => reject(new Error('o servidor de workflow terminou: ' + saida)));
    });
    ambiente.sql(`update portal_configuracao set qdm_url_service = 'http://127.0.0.1:${porta}/wf'`);
    return {
        async parar() {
            if (processo.exitCode !== null || processo.signalCode !== null) return;
            const fim = new Promise((resolve) => processo.once('exit', resolve));
            processo.kill('SIGTERM');
            await fim;
        },
        apagar() {
            rmSync(pasta, { recursive: true, force: true });
        },
    };
}

describe('solicitações de workflow do colaborador na empresa de demonstração', () => {
    let workflow = null;
    const ambiente = empresaDemoDoBloco('TWebPrincipal', {
        preparar: async (a) => { workflow = await iniciarWorkflow(a); },
    });
    after(async () => {
        await workflow?.parar();
        workflow?.apagar();
    });

    // At desktop width every visible column title stands over its own column's cells: the first data row's cell of
    // the title's column is visible, its text starts inside the title's span, and no other visible cell of that row
    // starts there.
    async function conferirTitulos(grade, titulos) {
        const colunas = await grade.evaluate((tabela) => {
            const visivel = (c) => c.getClientRects().length > 0 && getComputedStyle(c).display !== 'none';
            const [cabecalho, linha] = tabela.rows;
            return Array.from(cabecalho.cells).map((titulo, i) => {
                const celula = linha.cells[i];
                const t = titulo.getBoundingClientRect();
                const texto = document.createRange();
                texto.selectNodeContents(celula);
                // An empty cell (a task not finished yet) is placed by its own box.
                const lido = texto.getBoundingClientRect();
                const c = lido.width > 0 ? lido : celula.getBoundingClientRect();
                const outras = Array.from(linha.cells).filter((o, j) => j !== i && visivel(o)).map((o) => o.getBoundingClientRect());
                return {
                    titulo: titulo.innerText.trim(),
                    tituloVisivel: visivel(titulo),
                    celulaVisivel: visivel(celula),
                    dentro: c.left >= t.left - 1 && c.left < t.right,
                    abaixo: c.top >= t.bottom - 1,
                    outraNaMesma: outras.some((o) => o.left < t.right - 1 && o.right > t.left + 1),
                };
            });
        });
        const vistos = colunas.filter((c) => c.tituloVisivel && c.titulo).map((c) => c.titulo);
        assert.deepEqual(vistos, titulos);
        for (const c of colunas.filter((c) => c.tituloVisivel)) {
            assert.ok(c.celulaVisivel && c.dentro && c.abaixo && !c.outraNaMesma, JSON.stringify(c));
        }
        // Nothing of the phone layout is left over a desktop column.
        for (const c of colunas.filter((c) => !c.tituloVisivel)) assert.ok(!c.celulaVisivel, JSON.stringify(c));
    }

    test('os títulos das listas de tarefas sobre as suas colunas a 1366 px', { timeout: 120000 }, async () => {
        const { page, fechar } = await entrarComPerfil(ambiente, PERFIL);
        await page.setViewportSize({ width: 1366, height: 900 });
        await abrirMenu(page, 'LNKMENUQDMSOLICITACOESATIVAS');
        const ativas = page.locator('#DBGTAREFAS', { hasText: 'Aprovar viagem a São Paulo' });
        await ativas.waitFor();
        await conferirTitulos(ativas, ['Fluxo', 'Assunto', 'Status', 'Atribuição', 'Criação', 'Expiração', 'Prazo']);
        await abrirMenu(page, 'LNKMENUQDMMINHASSOLICITACOES');
        const minhas = page.locator('#DBGTAREFAS', { hasText: 'Reembolso de táxi' });
        await minhas.waitFor();
        await conferirTitulos(minhas, ['Fluxo', 'Assunto', 'Status', 'Criação', 'Finalização', 'Atribuição']);
        await fechar();
    });

    // Opens a page of the employee menu by its entry, as its click does.
    async function abrirMenu(page, id) {
        await page.locator('#' + id).waitFor({ state: 'attached' });
        await page.evaluate((i) => document.getElementById(i).click(), id);
    }

    test('tarefas, diagrama, formulário, novo fluxo e o servidor parado', { timeout: 240000 }, async () => {
        const { page, alertas, fechar } = await entrarComPerfil(ambiente, PERFIL);

        // Three active tasks: his two and his group's.
        const entradaAtivas = page.locator('#LNKMENUQDMSOLICITACOESATIVAS');
        await entradaAtivas.waitFor({ state: 'attached' });
        assert.match(await entradaAtivas.innerText(), /3/);

        await abrirMenu(page, 'LNKMENUQDMSOLICITACOESATIVAS');
        const grade = page.locator('#DBGTAREFAS');
        await grade.waitFor();
        const viagem = grade.locator('tr', { hasText: 'Aprovar viagem a São Paulo' });
        assert.match(await viagem.innerText(), /Expirou há 3 dias/);
        // Due two hours after the stand-in started: one hour and some minutes by now.
        assert.match(await grade.locator('tr', { hasText: 'Conferir nota fiscal 4512' }).innerText(), /\t(1 hora|2 horas)\t/);
        assert.match(await grade.locator('tr', { hasText: 'Revisar pedido de férias' }).innerText(), /ontem/);
        assert.deepEqual(await violacoes(page), [], 'a lista de tarefas ativas');

        // The flow's diagram.
        await viagem.locator('a[aria-label="Visualizar fluxo"]').click();
        const dialogo = page.locator('.modal', { hasText: 'Detalhes do fluxo' });
        await dialogo.locator('img.img-responsive').waitFor();
        assert.match(await dialogo.innerText(), /Aprovar viagem a São Paulo/);
        await dialogo.getByText('Fechar').click();
        await dialogo.waitFor({ state: 'hidden' });

        // The task's form: sent blank, it names the required field and stays; sent filled, it says what was sent and
        // goes back to the list, without the task.
        await grade.locator('a', { hasText: '#201 - Aprovar viagem a São Paulo' }).click();
        const form = page.locator('#qdmFormTarefa');
        await form.waitFor();
        alertas.splice(0);
        await form.getByRole('button', { name: 'Enviar' }).click();
        await aguardarMensagemCom(page, /Preencha o campo obrigatório/);
        assert.deepEqual(alertas.splice(0), ['Preencha o campo obrigatório "Parecer" antes de enviar a tarefa.']);
        assert.ok(await form.isVisible());
        await form.getByLabel('Parecer').fill('De acordo.');
        await form.getByLabel('Aprovado').check();
        await form.getByRole('button', { name: 'Enviar' }).click();
        await page.locator('#DBGTAREFAS', { hasText: 'Conferir nota fiscal 4512' }).waitFor();
        assert.deepEqual(alertas.splice(0), ['Tarefa #201 enviada. Parecer: De acordo.; Aprovado: Sim.']);
        assert.doesNotMatch(await page.locator('#DBGTAREFAS').innerText(), /Aprovar viagem a São Paulo/);

        // His requests: the running ones before the finished.
        await abrirMenu(page, 'LNKMENUQDMMINHASSOLICITACOES');
        await page.locator('#DBGTAREFAS', { hasText: 'Reembolso de táxi' }).waitFor();
        const texto = await page.locator('#DBGTAREFAS').innerText();
        assert.ok(texto.indexOf('Compra de monitor') < texto.indexOf('Reembolso de táxi'), texto);

        // A new request: the flow the portal does not list is not offered; the first flow's task is his group's.
        await abrirMenu(page, 'LNKMENUQDMSOLICITACAOFLUXOS');
        const fluxos = page.locator('#DBGFLUXO');
        await fluxos.locator('tr', { hasText: 'Reembolso de despesas' }).waitFor();
        assert.doesNotMatch(await fluxos.innerText(), /Admissão/);
        assert.deepEqual(await violacoes(page), [], 'a página de novo fluxo');
        await fluxos.locator('tr', { hasText: 'Reembolso de despesas' }).locator('a', { hasText: 'Iniciar' }).click();
        await page.locator('#qdmFormTarefa', { hasText: 'Conferir comprovantes' }).waitFor();

        // The server stopped: the home's badge shows no count and the list says why.
        await workflow.parar();
        await page.goto(ambiente.servidor.url + '/colab/');
        await entradaAtivas.waitFor({ state: 'attached' });
        assert.doesNotMatch(await entradaAtivas.innerText(), /\d/);
        await page.goto(ambiente.servidor.url + '/colab/solicitacoesativas/');
        await aguardarMensagemCom(page, /A seguinte falha ocorreu ao conectar com o QDM/);
        await fechar();
    });
});
