// The manager's EPI requests in chromium on the demo company, with the ERP stand-in in a database of its own: the
// team filter, a request for a member with two items (an item of a single warehouse gets it at once) sent to the ERP,
// a quantity raised and the request deleted; an attended request refuses changes and deletion; and no serious or
// critical accessibility fault on the list and the detail.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    criarEmpresaDemo, entrarColaborador, iniciarNavegador, iniciarServidor, loginDoPerfil, loginsImpressos, sqlDaEmpresa,
} from './support/servidor.mjs';
import { aguardarResposta, violacoes } from './support/sessao.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

const erpDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'support', 'erp');

// The ERP's database and login, loaded with the stand-in and the demo's side, and named in the company's parameters.
function criarErp(empresa) {
    const nome = ('erp_' + empresa.schema).toLowerCase();
    const psql = (args, input) => execFileSync('psql', ['-qAt', '-v', 'ON_ERROR_STOP=1', ...args], { input, stdio: ['pipe', 'pipe', 'pipe'] });
    psql(['-c', `drop database if exists ${nome} with (force)`, 'postgres']);
    psql(['-c', `drop role if exists ${nome}`, 'postgres']);
    psql(['-c', `create role ${nome} login password 'senha-do-erp'`, 'postgres']);
    psql(['-c', `create database ${nome} owner ${nome}`, 'postgres']);
    const texto = readFileSync(join(erpDir, 'morvanta.sql'), 'utf8').replaceAll('@ESQ@', nome).replaceAll('@PCK@', '') +
        readFileSync(join(erpDir, 'demo.sql'), 'utf8').replaceAll('@ESQ@', nome) +
        `delete from ${nome}.mrv_produto_recusado;`;
    psql(['-U', nome, '-d', nome, '-1'], texto);
    sqlDaEmpresa(empresa, "insert into fp_parametros_gerais (intUsuSistema) select '0' where not exists " +
        '(select 1 from fp_parametros_gerais); ' +
        `update fp_parametros_gerais set mrv_Host = '${process.env.PGHOST}:${process.env.PGPORT}/${nome}', ` +
        `mrv_Usuario = '${nome}', mrv_Senha = 'senha-do-erp', instanciaIntegracaoContabil = null, intUsuSistema = '0'`);
    return {
        valor: (sql) => psql(['-U', nome, '-d', nome, '-c', sql]).toString().trim(),
        apagar() {
            psql(['-c', `drop database if exists ${nome} with (force)`, 'postgres']);
            psql(['-c', `drop role if exists ${nome}`, 'postgres']);
        },
    };
}

describe('requisições de EPI do gestor na empresa de demonstração', () => {
    let empresa;
    let erp;
    let servidor;
    let navegador;

    before(async () => {
        empresa = criarEmpresaDemo();
        erp = criarErp(empresa);
        servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebPrincipal' }, empresa.config);
        navegador = await iniciarNavegador();
    });

    after(async () => {
        if (process.env.QX_LOG) console.log(servidor?.log());
        await navegador?.fechar();
        await servidor?.parar();
        erp?.apagar();
        empresa?.apagar();
    });

    async function entrar() {
        const context = await navegador.browser.newContext();
        const page = await context.newPage();
        page.on('dialog', (d) => d.accept());
        await entrarColaborador(page, servidor.url, loginDoPerfil(loginsImpressos(empresa), 'Gestor (2 equipes)'));
        await page.locator('#LNKGESTOR').click();
        await page.locator('#LNKMENUREQUISICAOEPI').click();
        await page.locator('#DBGREQUISICOES').waitFor();
        return page;
    }

    // Every choice and click below sends an event: the next step waits for its answer to be in place, since an event
    // sent while another's answer is on its way is dropped by the page's script, and a step that finds what it looks
    // for still on the old page would act on it.
    async function escolher(page, seletor, texto) {
        const valor = await page.locator(`${seletor} option`, { hasText: texto }).first().getAttribute('value');
        await aguardarResposta(page, () => page.locator(seletor).selectOption(valor));
    }

    const clicar = (page, locator) => aguardarResposta(page, () => locator.click());

    test('cria, envia, aumenta e exclui uma requisição; a atendida recusa mudanças', { timeout: 240000 }, async () => {
        const page = await entrar();
        assert.deepEqual(await violacoes(page), [], 'a lista');
        const membro = sqlDaEmpresa(empresa,
            "select p.nome from smt_epi_requisicoes r join pessoas p on p.id = r.idPessoa where r.nome = 'Reposição de luvas'");
        // The team filter: the first team, then its member.
        await aguardarResposta(page, () => page.locator('#CMBEQUIPES').selectOption({ index: 1 }));
        await page.waitForFunction(() => !document.querySelector('#CMBPESSOAS option')?.textContent.includes('Todos (0)'));
        await escolher(page, '#CMBPESSOAS', membro);
        await page.locator('a', { hasText: 'Reposição de luvas' }).waitFor();
        await clicar(page, page.locator('#LNKINCLUIR'));
        await page.locator('#TXTNOMEREQUISICAO').fill('Requisição do teste');

        // Two items: the gloves have a single warehouse, chosen at once; the goggles two.
        await clicar(page, page.locator('#LNKINCLUIR'));
        await escolher(page, '#CMBITEM', 'Luva nitrílica');
        await page.waitForFunction(() => document.querySelector('#CMBALMOXARIFADO')?.selectedOptions[0]?.textContent === 'Almoxarifado Central');
        await page.locator('#TXTQUANTIDADEREQUISITADA').fill('3');
        await clicar(page, page.locator('#LNKSALVAR'));
        await page.locator('#DBGITENSEPI').waitFor();
        assert.equal(await page.locator('#TXTNOMEREQUISICAO').inputValue(), 'Requisição do teste');
        await clicar(page, page.locator('#LNKINCLUIR'));
        await escolher(page, '#CMBITEM', 'Óculos de segurança');
        await escolher(page, '#CMBALMOXARIFADO', 'Almoxarifado Central');
        await page.locator('#TXTQUANTIDADEREQUISITADA').fill('1');
        await clicar(page, page.locator('#LNKSALVAR'));
        await page.locator('a', { hasText: 'Óculos de segurança' }).waitFor();
        await clicar(page, page.locator('#LNKSALVAR'));

        // Back on the list, sent to the ERP.
        const linha = page.locator('tr', { hasText: 'Requisição do teste' });
        await linha.waitFor();
        assert.equal(await linha.locator('a.badge').getAttribute('aria-label'), 'Requisição integrada.');
        const codigo = sqlDaEmpresa(empresa, "select codRequisicaoMrv from smt_epi_requisicoes where nome = 'Requisição do teste'");
        assert.match(codigo, /^\d{8}$/);
        assert.equal(erp.valor(`select string_agg(produto || ':' || qtd_requisitada::int, ',' order by indice) from mrv_requisicao_item where requisicao = '${codigo}'`), 'P-LUVA-01:3,P-OCUL-03:1');

        // The gloves raised to 5: only the quantity can change.
        await clicar(page, linha.locator('a', { hasText: 'Requisição do teste' }));
        await clicar(page, page.locator('a', { hasText: 'Luva nitrílica' }));
        await aguardarMensagemCom(page, /apenas a quantidade requisitada poderá ser alterada/);
        assert.equal(await page.locator('#CMBITEM').isDisabled(), true);
        await page.locator('#TXTQUANTIDADEREQUISITADA').fill('5');
        await clicar(page, page.locator('#LNKSALVAR'));
        await page.locator('#DBGITENSEPI').waitFor();
        await clicar(page, page.locator('#LNKSALVAR'));
        await page.locator('tr', { hasText: 'Requisição do teste' }).waitFor();
        assert.equal(erp.valor(`select qtd_requisitada::int from mrv_requisicao_item where requisicao = '${codigo}' and produto = 'P-LUVA-01'`), '5');

        // Deleted here and in the ERP.
        await clicar(page, page.locator('tr', { hasText: 'Requisição do teste' }).locator('a.btn-danger'));
        await page.waitForFunction(() => !document.body.innerText.includes('Requisição do teste'));
        assert.equal(erp.valor(`select count(*) from mrv_requisicao where requisicao = '${codigo}'`), '0');

        // The attended request: no item added, none removed, no deletion.
        await aguardarResposta(page, () => page.locator('#CMBPESSOAS').selectOption({ index: 0 }));
        await clicar(page, page.locator('a', { hasText: 'Protetores da linha 2' }));
        await page.locator('#DBGITENSEPI').waitFor();
        assert.equal(await page.locator('#TXTDATAREQUISICAO').isDisabled(), true);
        assert.deepEqual(await violacoes(page), [], 'o detalhe');
        await clicar(page, page.locator('#LNKINCLUIR'));
        await aguardarMensagemCom(page, /Não é possível incluir novos itens pois a requisição já foi atendida/);
        await clicar(page, page.locator('#LNKVOLTAR'));
        await clicar(page, page.locator('tr', { hasText: 'Protetores da linha 2' }).locator('a.btn-danger'));
        await aguardarMensagemCom(page, /Não é possível excluir a requisição pois existem itens de EPIs já entregues/);
        assert.equal(sqlDaEmpresa(empresa, "select count(*) from smt_epi_requisicoes where nome = 'Protetores da linha 2'"), '1');
        await page.context().close();
    });
});
