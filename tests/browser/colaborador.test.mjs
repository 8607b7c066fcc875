// The employee pages in chromium on the demo company, with a printed employee logged in through the login page: the
// home's unread notices and birthdays, a notice read that leaves the unread count, a notice's attachment downloaded
// with its name from the home and from the board, the contact search's notice of more than 50 people shown only
// when it found more, the contact data changed with "Alterar" / "Salvar" (its read-only list replaced by the boxes
// meanwhile), the benefit
// month selector that leads to the month's movements and back, and a payslip in the PDF viewer whose file goes with
// "Voltar"; the browser's Back and Forward through the portal's pages, and a reload of a page in edit that keeps what
// was typed there until the logout.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { empresaDemoDoBloco, entrarColaborador } from './support/servidor.mjs';
import { aguardarResposta, entrarComPerfil } from './support/sessao.mjs';
import { proximaMensagem } from './support/vigia.mjs';

const PERFIL = 'Colaborador (equipe Produção)';
// A test's bound, not a wait: each one logs in and drives a few pages, and on a machine eight times oversubscribed
// the longest (the contact's four refused saves and its save) took over 90 s where it takes 10 s alone.
const LIMITE = 240000;

describe('páginas do colaborador na empresa de demonstração', () => {
    // The server's temporary folder, where its cache folder with the printed files lives.
    const temporaria = mkdtempSync(join(tmpdir(), 'qx-colaborador-'));
    const ambiente = empresaDemoDoBloco('TWebIndex', { env: { TMPDIR: temporaria } });
    after(() => rmSync(temporaria, { recursive: true, force: true }));

    async function entrar() {
        const navegacao = await entrarComPerfil(ambiente, PERFIL);
        await navegacao.page.goto(ambiente.servidor.url + '/colab/');
        await navegacao.page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
        return navegacao;
    }

    // The PDF files under the server's temporary folder.
    const pdfsNoServidor = () =>
        readdirSync(temporaria, { recursive: true }).filter((f) => String(f).toLowerCase().endsWith('.pdf'));

    // The attachment of the notice for everyone, as the demo stored it: its name and its bytes.
    const anexoDoAviso = () => {
        const [nome, conteudo] = ambiente
            .sql("select a.nomeAnexo || '|' || encode(a.arquivoAnexo, 'base64') from portal_quadroAvisos_anexos a " +
                'join portal_quadroAvisos q on q.id = a.idportal_quadroAvisos ' +
                "where q.titulo = 'Campanha de vacinação contra a gripe'")
            .split('|');
        return { nome, conteudo: Buffer.from(conteudo.replace(/\s/g, ''), 'base64') };
    };

    // Clicks the open notice's attachment link and checks the file the browser saved: its name and its bytes.
    async function baixarAnexo(page) {
        const { nome, conteudo } = anexoDoAviso();
        const anexo = page.locator('[id^="LNKANEXO"]', { hasText: nome });
        await anexo.waitFor();
        const baixado = page.waitForEvent('download');
        await anexo.click();
        const download = await baixado;
        assert.equal(download.suggestedFilename(), nome);
        assert.deepEqual(readFileSync(await download.path()), conteudo);
    }

    test('a home mostra os avisos não lidos e os aniversariantes; ler um aviso o tira da contagem', { timeout: LIMITE },
        async () => {
            const { page, fechar } = await entrar();
            const avisos = page.locator('#DBGAVISOS');
            assert.match(await avisos.innerText(), /Campanha de vacinação contra a gripe/);
            // The notice that ended yesterday is gone.
            assert.doesNotMatch(await avisos.innerText(), /Inscrições para a brigada de incêndio/);
            assert.ok((await page.locator('#LISTANIVERSARIANTES li').count()) >= 1);
            const antes = Number(await page.locator('#LBLCOUNTNOTICIAS').innerText());
            assert.ok(antes >= 1);
            await page.locator('#DBGAVISOS a', { hasText: 'Campanha de vacinação contra a gripe' }).click();
            await page.getByText('Traga a sua carteira de vacinação.').waitFor();
            // The open notice offers its attachment on the home too.
            await baixarAnexo(page);
            await page.goto(ambiente.servidor.url + '/colab/');
            await page.locator('#LNKMENUHOMECOLABORADOR').waitFor();
            assert.equal(Number(await page.locator('#LBLCOUNTNOTICIAS').innerText()), antes - 1);
            assert.doesNotMatch(await page.locator('#DBGAVISOS').innerText(), /Campanha de vacinação/);
            await fechar();
        });

    test('o seletor "Meu aniversário" mostra o texto inteiro das suas opções, dentro do painel', { timeout: LIMITE },
        async () => {
            const { page, fechar } = await entrar();
            const seletor = page.locator('#CMBEXIBIRLISTANIVER');
            for (const largura of [1280, 1366, 1024]) {
                await page.setViewportSize({ width: largura, height: 800 });
                await seletor.waitFor();
                const medida = await seletor.evaluate((sel) => {
                    // The width the list needs for its longest option, arrow and paddings: its copy left to size
                    // itself, beside it.
                    const copia = sel.cloneNode(true);
                    copia.removeAttribute('id');
                    copia.style.width = 'auto';
                    copia.style.maxWidth = 'none';
                    copia.style.position = 'absolute';
                    sel.parentNode.appendChild(copia);
                    const precisa = copia.getBoundingClientRect().width;
                    copia.remove();
                    const painel = sel.closest('.panel-body').getBoundingClientRect();
                    const caixa = sel.getBoundingClientRect();
                    return {
                        textos: [...sel.options].map((o) => o.text),
                        largura: caixa.width,
                        precisa,
                        dentro: caixa.left >= painel.left && caixa.right <= painel.right,
                    };
                });
                assert.deepEqual(medida.textos, ['Ocultar meu nome nas listas de aniversariantes',
                    'Exibir meu nome nas listas de aniversariantes']);
                assert.ok(medida.largura >= medida.precisa,
                    `${largura} px: a lista tem ${medida.largura} px e o texto pede ${medida.precisa}`);
                assert.ok(medida.dentro, `${largura} px: o seletor sai do painel`);
            }
            await fechar();
        });

    test('o mês escolhido nos benefícios leva às movimentações e "Voltar" traz de volta', { timeout: LIMITE },
        async () => {
            const { page, alertas, fechar } = await entrar();
            await page.locator('#LNKMENUBENEFICIOS').click();
            await page.locator('#CMBCOMPETENCIACOLAB').waitFor();
            assert.match(await page.locator('#DBGBENCOLABORADOR').innerText(), /Vale-alimentação/);
            // The latest month is still open and has no movement: the message, and the page stays.
            const mensagem = proximaMensagem(page);
            await aguardarResposta(page, () => page.locator('#LNKVERMOVIMENTACAO').click());
            await mensagem;
            assert.deepEqual(alertas, ['Não houve movimentação nesta competência']);
            assert.equal(await page.locator('#DBGMOVIMENTOSBENEFICIO').count(), 0);
            // The month before it, closed, has the vouchers' movements; the choice survives the page's re-render.
            const anterior = await page.locator('#CMBCOMPETENCIACOLAB option').nth(1).getAttribute('value');
            await aguardarResposta(page, () => page.locator('#CMBCOMPETENCIACOLAB').selectOption(anterior));
            assert.equal(await page.locator('#CMBCOMPETENCIACOLAB').inputValue(), anterior);
            await page.locator('#LNKVERMOVIMENTACAO').click();
            await page.locator('#DBGMOVIMENTOSBENEFICIO').waitFor();
            assert.match(await page.locator('#DBGMOVIMENTOSBENEFICIO').innerText(), /Recarga mensal/);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#CMBCOMPETENCIACOLAB').waitFor();
            await fechar();
        });
    test('a pesquisa de contatos avisa que passou de 50 só quando passou', { timeout: LIMITE }, async () => {
        const { page, fechar } = await entrar();
        await page.locator('#LNKMENULISTACONTATOS').click();
        await page.locator('#TXTPESQUISAR').waitFor();
        const achados = (texto) =>
            Number(ambiente.sql(`select count(*) from pessoas where inativo = '0' and lower(nome) like '%${texto}%'`));
        // The page's start-up lines run after the answer is in: counting its calls for the notice tells when they
        // have (the wrapper stays, since an event's answer replaces the body, not the window).
        await page.evaluate(() => {
            const original = window.fieldsetControl;
            window.chamadasAviso = 0;
            window.fieldsetControl = (id, ...resto) => {
                if (id === 'aviso') window.chamadasAviso += 1;
                return original(id, ...resto);
            };
        });
        const avisoAposPesquisar = async (texto) => {
            const antes = await page.evaluate(() => window.chamadasAviso);
            await page.locator('#TXTPESQUISAR').fill(texto);
            await aguardarResposta(page, () => page.locator('#LNKPESQUISAR').click());
            await page.waitForFunction((n) => window.chamadasAviso > n, antes);
            return page.locator('#aviso').isVisible();
        };
        // The first name of an active person finds a few people: no notice.
        const poucos = ambiente.sql("select lower(split_part(nome, ' ', 1)) from pessoas where inativo = '0' " +
            'order by id limit 1');
        assert.ok(achados(poucos) >= 1 && achados(poucos) <= 50, poucos);
        assert.equal(await avisoAposPesquisar(poucos), false);
        // A vowel finds most of the company; with more than 50 the notice shows, and the next small search hides it.
        const muitos = ['a', 'e', 'o', 'i'].find((v) => achados(v) > 50);
        if (muitos) {
            assert.equal(await avisoAposPesquisar(muitos), true);
            assert.equal(await avisoAposPesquisar(poucos), false);
        }
        await fechar();
    });

    test('o anexo de um aviso é baixado com o seu nome e o seu conteúdo', { timeout: LIMITE }, async () => {
        const { page, fechar } = await entrar();
        // A name as people give them, with accents, spaces and parentheses; the board reads it when it opens.
        const nomeDemo = anexoDoAviso().nome;
        const renomear = (de, para) =>
            ambiente.sql(`update portal_quadroAvisos_anexos set nomeAnexo = '${para}' where nomeAnexo = '${de}'`);
        renomear(nomeDemo, 'Calendário de vacinação (2026).txt');
        try {
            // The board lists the notice whether or not it was read already.
            // The home lists the same notice: the board must have replaced it before its link is clicked.
            await aguardarResposta(page, () => page.locator('#LNKMENUQUADROAVISOS').click());
            await page.getByRole('link', { name: 'Campanha de vacinação contra a gripe' }).click();
            await baixarAnexo(page);
        } finally {
            renomear('Calendário de vacinação (2026).txt', nomeDemo);
        }
        // The page goes on answering after the download: the notice is still open, the menu still works.
        await page.getByText('Traga a sua carteira de vacinação.').waitFor();
        await page.locator('#LNKMENUHOMECOLABORADOR').click();
        await page.locator('#LBLCOUNTNOTICIAS').waitFor();
        await fechar();
    });

    test('"Alterar" e "Salvar" gravam o contato; um valor inválido mostra o motivo e não grava nada',
        { timeout: LIMITE }, async () => {
            const { page, alertas, fechar } = await entrar();
            const cpf = ambiente.login(PERFIL).login;
            // Her rows (an employee may have more than one registration), in order.
            const contato = () => ambiente.sql("select coalesce(fone_ddd, '') || '|' || coalesce(fone_numero, '') " +
                "|| '|' || coalesce(celular_numero, '') || '|' || coalesce(email, '') from pessoas " +
                `where cpf = '${cpf}' order by id`).split('\n');
            // The other tests of the block log in as her too: her contact goes back as the demo had it.
            ambiente.sql('create table contato_original as select id, fone_ddd, fone_numero, celular_ddd, ' +
                `celular_numero, email, ramal from pessoas where cpf = '${cpf}'`);
            try {
                const antes = contato();
                await page.locator('#LNKMENUDADOSPESSOAIS').click();
                await page.locator('#LBLTELEFONE').waitFor();
                await aguardarResposta(page, () => page.locator('#LNKALTERAR').click());
                await page.locator('#TXTTELEFONENUMERO').waitFor();
                // Digits are counted once the symbols are gone: 7 for a telephone and 8 for a mobile are too few,
                // and 10, which the box takes, too many.
                for (const [campo, valor, motivo] of [
                    ['#TXTTELEFONENUMERO', '123-4567', 'O número do telefone não é válido'],
                    ['#TXTTELEFONENUMERO', '1234567890', 'O número do telefone não é válido'],
                    ['#TXTCELULARNUMERO', '9876-5432', 'O número do celular não é válido'],
                    ['#TXTEMAILPESSOAL', 'leonardo@', 'E-mail inválido'],
                ]) {
                    const original = await page.locator(campo).inputValue();
                    await page.locator(campo).fill(valor);
                    alertas.length = 0;
                    const mensagem = proximaMensagem(page);
                    await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
                    await mensagem;
                    assert.deepEqual(alertas, [motivo], valor);
                    assert.deepEqual(contato(), antes, valor);
                    // The form stays open with what was typed, to be mended.
                    assert.equal(await page.locator(campo).inputValue(), valor);
                    await page.locator(campo).fill(original);
                }
                alertas.length = 0;
                await page.locator('#TXTTELEFONENUMERO').fill('3333-4444');
                await page.locator('#TXTEMAILPESSOAL').fill('leo.novo@email.example');
                await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
                await page.locator('#LNKALTERAR').waitFor();
                assert.deepEqual(alertas, []);
                // One row changed, the session's own: its telephone and e-mail, nothing else.
                const depois = contato();
                const mudada = depois.findIndex((linha, i) => linha !== antes[i]);
                assert.ok(mudada >= 0, 'nada gravado');
                const [ddd, , celular] = antes[mudada].split('|');
                assert.deepEqual(depois,
                    antes.with(mudada, [ddd, '33334444', celular, 'leo.novo@email.example'].join('|')));
                assert.equal(await page.locator('#LBLTELEFONE').innerText(), `(${ddd}) 3333-4444`);
                assert.equal(await page.locator('#LBLEMAILPESSOAL').innerText(), 'leo.novo@email.example');
                // A new page reads the record again, and "Alterar" starts from what was kept.
                await page.goto(ambiente.servidor.url + '/colab/dados/');
                await page.locator('#LBLTELEFONE').waitFor();
                assert.equal(await page.locator('#LBLTELEFONE').innerText(), `(${ddd}) 3333-4444`);
                assert.equal(await page.locator('#LBLEMAILPESSOAL').innerText(), 'leo.novo@email.example');
                // The boxes show the numbers as the page does, with their hyphens.
                await aguardarResposta(page, () => page.locator('#LNKALTERAR').click());
                assert.equal(await page.locator('#TXTTELEFONENUMERO').inputValue(), '3333-4444');
                assert.equal(await page.locator('#TXTEMAILPESSOAL').inputValue(), 'leo.novo@email.example');
                assert.deepEqual(alertas, []);
                await fechar();
            } finally {
                ambiente.sql('update pessoas p set fone_ddd = o.fone_ddd, fone_numero = o.fone_numero, ' +
                    'celular_ddd = o.celular_ddd, celular_numero = o.celular_numero, email = o.email, ' +
                    'ramal = o.ramal from contato_original o where o.id = p.id; drop table contato_original');
            }
        });

    test('em edição, os contatos aparecem só nas caixas que os alteram', { timeout: LIMITE }, async () => {
        const { page, fechar } = await entrar();
        await page.locator('#LNKMENUDADOSPESSOAIS').click();
        await page.locator('#LBLTELEFONE').waitFor();
        const titulos = ['E-mail pessoal', 'Telefone', 'Celular', 'Ramal'];
        const visiveis = () => Promise.all(titulos.map((t) => page.locator('dt', { hasText: t }).isVisible()));
        assert.deepEqual(await visiveis(), [true, true, true, true]);
        await aguardarResposta(page, () => page.locator('#LNKALTERAR').click());
        await page.locator('#TXTTELEFONENUMERO').waitFor();
        assert.deepEqual(await visiveis(), [false, false, false, false]);
        assert.equal(await page.locator('dt', { hasText: 'E-mail profissional' }).isVisible(), true);
        await aguardarResposta(page, () => page.locator('#LNKCANCELAR').click());
        await page.locator('#LNKALTERAR').waitFor();
        assert.deepEqual(await visiveis(), [true, true, true, true]);
        await fechar();
    });

    test('o visualizador mostra o recibo e "Voltar" apaga o arquivo', { timeout: LIMITE }, async () => {
        const { page, fechar } = await entrar();
        await page.locator('#LNKMENURELRECIBOPAGAMENTO').click();
        await page.locator('#DBGRECIBOSATUAIS a[id^="LNKGRID"]').first().click();
        const quadro = page.locator('iframe.pdfFrame');
        await quadro.waitFor();
        const endereco = new URL(await quadro.getAttribute('src'), ambiente.servidor.url).searchParams.get('file');
        assert.match(endereco, /^\/qx\/cache\/[0-9a-f]+$/);
        // pdf.js draws the payslip: something on its first page is not white.
        const visualizador = await (await quadro.elementHandle()).contentFrame();
        await visualizador.locator('#paginas canvas').first().waitFor();
        await visualizador.waitForFunction(() => {
            const c = document.querySelector('#paginas canvas');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            for (let i = 0; i < d.length; i += 4) if (d[i] < 128 && d[i + 3] > 0) return true;
            return false;
        });
        assert.equal(await visualizador.locator('#erro').isHidden(), true);
        assert.equal(pdfsNoServidor().length, 1, pdfsNoServidor().join(', '));

        await page.locator('#LNKVOLTAR').click();
        await page.locator('#DBGRECIBOSATUAIS').waitFor();
        assert.deepEqual(pdfsNoServidor(), []);
        assert.equal(await page.evaluate(async (u) => (await fetch(u)).status, endereco), 404);
        await fechar();
    });

    // Back goes to the page shown before, which the server opens again (it answers its events); Forward comes back.
    // From the first page after the login, Back stays on it: neither the login page nor the site before it.
    test('o "Voltar" do navegador percorre as páginas do portal e não sai dele para o login', { timeout: LIMITE },
        async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, PERFIL);
            // The home's count of unread notices (its list may be empty: another test read the notice).
            const home = page.locator('#LBLCOUNTNOTICIAS');
            await home.waitFor();
            const enderecoDaHome = page.url();
            assert.match(enderecoDaHome, /\/\?pagina=\d+$/);
            for (let vez = 0; vez < 2; ++vez) {
                await page.goBack({ waitUntil: 'commit' });
                await page.waitForURL(enderecoDaHome);
                await home.waitFor();
                assert.equal(await page.locator('#TXTSENHACOLABORADOR').count(), 0);
            }
            await page.locator('#LNKMENUDADOSPESSOAIS').click();
            await page.locator('#LBLTELEFONE').waitFor();
            await page.locator('#LNKMENULISTACONTATOS').click();
            await page.locator('#TXTPESQUISAR').waitFor();
            await page.goBack({ waitUntil: 'commit' });
            await page.locator('#LBLTELEFONE').waitFor();
            await aguardarResposta(page, () => page.locator('#LNKALTERAR').click());
            await page.locator('#TXTTELEFONENUMERO').waitFor();
            await page.goBack({ waitUntil: 'commit' });
            await home.waitFor();
            await page.goForward({ waitUntil: 'commit' });
            await page.locator('#LBLTELEFONE').waitFor();
            assert.equal(await home.count(), 0);
            await fechar();
        });

    // What was typed in an edit and not saved stays through a reload (F5), in the tab only: the logout drops it, and
    // after a new login the edit starts from what is stored. A password typed is never kept.
    test('recarregar a página em edição mantém o que foi digitado; depois do logout e de um novo login nada volta',
        { timeout: LIMITE }, async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, PERFIL);
            const { login, senha } = ambiente.login(PERFIL);
            const emailGravado = () =>
                ambiente.sql(`select string_agg(coalesce(email, ''), '|') from pessoas where cpf = '${login}'`);
            const antes = emailGravado();
            const digitado = { '#TXTTELEFONENUMERO': '3232-1212', '#TXTEMAILPESSOAL': 'sem.salvar@email.example' };
            const guardadoNaAba = () => page.evaluate(() => JSON.stringify(sessionStorage));
            const abrirEdicao = async () => {
                await page.locator('#LNKMENUDADOSPESSOAIS').click();
                await page.locator('#LBLTELEFONE').waitFor();
                await aguardarResposta(page, () => page.locator('#LNKALTERAR').click());
                await page.locator('#TXTTELEFONENUMERO').waitFor();
            };
            await abrirEdicao();
            const original = {};
            for (const [caixa, valor] of Object.entries(digitado)) {
                original[caixa] = await page.locator(caixa).inputValue();
                await page.locator(caixa).fill(valor);
            }
            for (let vez = 0; vez < 2; ++vez) {
                await page.reload();
                await page.locator('#LNKSALVAR').waitFor();
                assert.equal(await page.locator('#LNKALTERAR').isVisible(), false);
                for (const [caixa, valor] of Object.entries(digitado))
                    assert.equal(await page.locator(caixa).inputValue(), valor, caixa);
            }
            assert.equal(emailGravado(), antes);

            await page.locator('a[title="Logout"]').click();
            await page.getByText('Portal do Colaborador').waitFor();
            assert.doesNotMatch(await guardadoNaAba(), /3232|sem\.salvar/);
            // On the login page, the password typed is gone after a reload.
            await page.getByText('Portal do Colaborador').click();
            await page.getByPlaceholder('Digite sua senha').fill(senha);
            await page.reload();
            await page.getByPlaceholder('Digite sua senha').waitFor();
            assert.equal(await page.getByPlaceholder('Digite sua senha').inputValue(), '');
            assert.ok(!(await guardadoNaAba()).includes(senha));
            await entrarColaborador(page, ambiente.servidor.url, { login, senha });
            await abrirEdicao();
            for (const caixa of Object.keys(digitado))
                assert.equal(await page.locator(caixa).inputValue(), original[caixa], caixa);
            assert.doesNotMatch(await guardadoNaAba(), /3232|sem\.salvar/);
            await fechar();
        });
});
