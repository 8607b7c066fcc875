// The candidate area in chromium on the demo company: the printed candidate logs in with a punctuated CPF, sees the
// open processes and the menu's badge, reads a vacancy, enrols with a referral and finds the enrolment in "Meus
// processos"; his résumé gains a language and answers to the attributes, found again on his next visit; "/cand/" opened
// logged out returns after the login; a candidate whose row is deleted is logged out at
// the next click. axe-core checks the entry page, the home and a process's detail.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import {
    aguardarResposta, dialogoMostrado, novaNavegacao, pdfDoVisualizador, textoPdf, violacoes,
} from './support/sessao.mjs';
import { aguardarMensagemCom, aguardarMensagemQue } from './support/vigia.mjs';

// The home's list of open processes.
const home = (page) => page.getByRole('heading', { name: 'Processos seletivos abertos' });

const pontuado = (cpf) => cpf.replace(/^(\d{3})(\d{3})(\d{3})(\d{2})$/, '$1.$2.$3-$4');

describe('área do candidato', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');

    // Types the printed candidate's login on the candidates' entry page, the CPF with its dots and dash.
    async function entrar(page, abrirEntrada = true) {
        const { login, senha } = ambiente.login('Candidato');
        if (abrirEntrada) {
            await page.goto(ambiente.servidor.url + '/');
            await page.getByText('Portal do Candidato').click();
        }
        await page.getByPlaceholder('Digite o CPF').waitFor();
        await page.getByPlaceholder('Digite o CPF').fill(pontuado(login));
        await page.getByPlaceholder('Digite sua senha').fill(senha);
        await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
    }

    test('o candidato impresso entra, lê uma vaga e se inscreve com indicação', { timeout: 180000 }, async () => {
        const { page, fechar } = await novaNavegacao(ambiente);
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Candidato').click();
        await page.getByPlaceholder('Digite o CPF').waitFor();
        const achados = { entrada: await violacoes(page) };
        await entrar(page, false);
        await home(page).waitFor();
        achados.home = await violacoes(page);
        assert.ok(await page.getByRole('link', { name: 'Operador de Produção - turno da manhã' }).isVisible());
        assert.equal(await page.getByRole('link', { name: 'Motorista - processo encerrado' }).count(), 0);
        // The position of a vacancy that names a position and its family, not the two run together.
        const linha = await page.locator('tr', { hasText: 'Operador de Produção - turno da manhã' }).innerText();
        assert.doesNotMatch(linha, /ProduçãoProdução/);
        const badge = await page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Processos ativos' }).innerText();
        assert.match(badge, /4/);

        // The vacancy of the paid requisition, with its extra column.
        await aguardarResposta(page, () => page
                .locator('tr', { hasText: 'Operador de Produção - turno da manhã' })
                .locator('a[title="Detalhes da vaga"]')
                .click());
        await page.locator('#REGIONVAGAS').getByText('Turno da vaga').waitFor();
        assert.match(await page.locator('#REGIONVAGAS').innerText(), /Manhã \(06h às 14h\)/);
        await aguardarResposta(page, () => page.locator('#BTNREGIONVAGAS0').click());

        // A process he is not enrolled in: the detail, the enrolment with a referral, the detail again.
        await aguardarResposta(page, () => page.getByRole('link', { name: 'Estágio em Produção' }).click());
        await page.getByText('Inscrever-se no processo').waitFor();
        achados.detalhe = await violacoes(page);
        await aguardarResposta(page, () => page.getByText('Inscrever-se no processo').click());
        await page.locator('#TXTINDICACAO').fill('Maria Indicadora');
        const sucesso = aguardarMensagemQue(page, (m) => /Inscrição realizada com sucesso!/.test(m.texto));
        await aguardarResposta(page, () => page.locator('#LNKPARTICIPARPROCESSO').click());
        // The message under the title the enrolment states, with its one button.
        const mensagem = await sucesso;
        assert.deepEqual([mensagem.titulo, mensagem.botoes], ['Atenção', ['OK']]);
        assert.match(
            await page.locator('#aviso').innerText(),
            /Você já está inscrito neste processo\. Sua inscrição foi realizada em: \d\d\/\d\d\/\d{4}/,
        );
        assert.equal(
            ambiente.sql(
                "select nomeIndicacao from cand_processos cp join sel_processos p on p.id = cp.idProcesso " +
                    "where p.nome = 'Estágio em Produção'",
            ),
            'Maria Indicadora',
        );

        await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Meus processos' }).click());
        const meus = await page.locator('#DBGCANDPROCESSOS').innerText();
        for (const nome of ['Estágio em Produção', 'Operador de Produção - turno da manhã', 'Motorista - processo encerrado'])
            assert.ok(meus.includes(nome), meus);
        assert.deepEqual(achados, { entrada: [], home: [], detalhe: [] });
        await fechar();
    });

    test('"/cand/" aberto sem login volta após o login', { timeout: 60000 }, async () => {
        const { page, fechar } = await novaNavegacao(ambiente);
        await page.goto(ambiente.servidor.url + '/cand/');
        await entrar(page, false);
        await home(page).waitFor();
        await fechar();
    });

    test('uma página do candidato imprime no visualizador do candidato', { timeout: 90000 }, async () => {
        const { page, fechar } = await novaNavegacao(ambiente);
        await entrar(page);
        await home(page).waitFor();
        const aberta = await page.request.get(ambiente.servidor.url + '/teste/abrir/TPaginaTesteImpressaoCandidato');
        assert.equal(await aberta.text(), 'aberta');
        await page.goto(ambiente.servidor.url + '/');
        const pdf = await pdfDoVisualizador(page, () => page.locator('#LNKIMPRIMIR').click());
        assert.match(textoPdf(pdf), /Ana Conceição/);
        // The viewer stands under the candidate's menu.
        assert.ok(await page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Meus processos' }).isVisible());
        await fechar();
    });

    test('o candidato impresso acrescenta um idioma, responde os atributos e os encontra depois', { timeout: 180000 }, async () => {
        const passo = async (page, nome) => {
            await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: nome }).click());
        };
        const visitar = async () => {
            const navegacao = await novaNavegacao(ambiente);
            await entrar(navegacao.page);
            await home(navegacao.page).waitFor();
            await navegacao.page.goto(ambiente.servidor.url + '/cand/curriculo/');
            await navegacao.page.getByRole('heading', { name: 'Dados pessoais' }).waitFor();
            return navegacao;
        };
        let { page, fechar } = await visitar();
        await passo(page, 'Idiomas');
        const grade = page.locator('#GRIDIDIOMAS');
        assert.match(await grade.innerText(), /Inglês\s+Intermediário/);
        // The search window: Enter in the search box searches.
        const mostrado = await dialogoMostrado(page);
        await aguardarResposta(page, () => page.locator('#LNKSELECIONARIDI').click());
        await mostrado();
        await page.locator('#TXTPESQUISA').fill('panh');
        await aguardarResposta(page, () => page.locator('#TXTPESQUISA').press('Enter'));
        assert.deepEqual(await page.locator('#LSTIDIOMAS option').allInnerTexts(), ['Espanhol']);
        await page.locator('#LSTIDIOMAS').selectOption({ label: 'Espanhol' });
        await page.locator('#CMBNIVELIDIOMA').selectOption({ label: 'Avançado' });
        await aguardarResposta(page, () => page.locator('#BTNREGIONIDIOMAS0').click());
        assert.match(await grade.innerText(), /Espanhol\s+Avançado/);
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#CKBPOSSUICARRO').waitFor();

        // The attributes under the installation's title: the date stored by the demo stays, a shift is ticked and a
        // text typed.
        await passo(page, 'Informações adicionais');
        await page.locator('#REGIAOVOLATIL').waitFor();
        const data = await page.locator('#REGIAOVOLATIL input.mask-data').inputValue();
        assert.match(data, /^\d\d\/\d\d\/\d{4}$/);
        await page.locator('#REGIAOVOLATIL label', { hasText: 'Noite' }).click();
        await page.locator('#REGIAOVOLATIL textarea').fill('Prefiro o turno da noite.');
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#LNKSELECIONARHAB').waitFor();
        await fechar();

        // The next visit finds them.
        ({ page, fechar } = await visitar());
        await passo(page, 'Idiomas');
        assert.match(await page.locator('#GRIDIDIOMAS').innerText(), /Espanhol\s+Avançado/);
        await passo(page, 'Informações adicionais');
        assert.equal(await page.locator('#REGIAOVOLATIL input.mask-data').inputValue(), data);
        assert.ok(await page.locator('#REGIAOVOLATIL label', { hasText: 'Noite' }).locator('input').isChecked());
        assert.equal(await page.locator('#REGIAOVOLATIL textarea').inputValue(), 'Prefiro o turno da noite.');
        await fechar();
    });

    test('um candidato cujo registro sumiu é desconectado no próximo clique', { timeout: 60000 }, async () => {
        const { page, fechar } = await novaNavegacao(ambiente);
        await entrar(page);
        await home(page).waitFor();
        const cpf = ambiente.login('Candidato').login;
        // The candidate's rows go first: his enrolments, his photo, his attached résumé, his lists and answers.
        const dele = `(select id from candidatos where cpf = '${cpf}')`;
        ambiente.sql(
            ['cand_processos', 'cand_fotos', 'cand_curriculo', 'cand_habilidades', 'cand_competencias', 'cand_idiomas',
                'cand_atributos_valores', 'cand_cursos', 'cand_experiencias', 'cand_cargospretendidos']
                .map((tabela) => `delete from ${tabela} where idCandidato = ${dele}; `)
                .join('') + `delete from candidatos where cpf = '${cpf}'`,
        );
        const alerta = aguardarMensagemCom(page, /As informações do candidato foram perdidas/);
        await aguardarResposta(page, () => page.getByRole('link', { name: 'Estágio em Produção' }).click());
        await alerta;
        await page.getByText('Portal do Candidato').waitFor();
        await fechar();
    });
});
