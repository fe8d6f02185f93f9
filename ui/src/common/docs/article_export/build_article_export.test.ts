import { describe, expect, it } from 'vitest';
import { read_article } from '../read_article';
import type { ImageRecord } from '../image_bytes';
import type { HeldPicture } from './article_images';
import { type ArticleExport, ArticleExportError, build_article_export } from './build_article_export';
import { docbook_problems } from './article_docbook';

const image = (assetId: string) => ({ imageId: `img-${assetId}`, assetId, width: 4, height: 2, viewMode: 'full' });
const ARTICLE = read_article({
  version: 1,
  title: 'Send an invoice & get paid',
  topics: [
    {
      id: 'topic-1',
      type: 'task',
      title: 'Send an invoice',
      shortDescription: 'From the Billing page.',
      blocks: [
        { id: 'para-1', kind: 'paragraph', text: 'You need **edit** rights.' },
        { id: 'step-1', kind: 'step', text: 'Open **Billing**', image: image('a1') },
        { id: 'step-2', kind: 'step', text: 'Click **Send**', note: 'It goes at once.' },
        { id: 'note-1', kind: 'admonition', tone: 'warning', text: 'Check the <total>.' },
        { id: 'table-1', kind: 'table', columns: ['Field', 'Use'], rows: [{ id: 'row-1', cells: ['Due | date', 'When'] }] },
        { id: 'figure-1', kind: 'figure', image: image('a2'), caption: 'The sent invoice' },
      ],
    },
    { id: 'topic-2', type: 'concept', title: 'Invoices', shortDescription: '', blocks: [{ id: 'list-1', kind: 'list', ordered: false, items: [{ id: 'item-1', text: 'Draft' }] }] },
  ],
})!;
const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 4, 0, 0, 0, 2, 8, 6, 0, 0, 0]);
const record: ImageRecord = { bytes: PNG, mimeType: 'image/png', width: 4, height: 2, flattened: false };

/** The archive's files: texts as they are, pictures by their bytes or their place in the core's batch. */
function entries(built: ArticleExport): Record<string, string> {
  return Object.fromEntries(
    built.entries.map((entry) => [entry.path, 'text' in entry ? entry.text : 'held' in entry.picture ? `held ${entry.picture.held}` : `${entry.picture.bytes.length} bytes`]),
  );
}

describe('the article export', () => {
  it('writes each format in a folder named after the slug, counting an image it could not load', async () => {
    const asked: string[] = [];
    const loadImage = async (assetId: string) => (asked.push(assetId), assetId === 'a1' ? record : null);
    const markdown = await build_article_export('markdown', { document: ARTICLE, loadImage });
    expect(markdown).toMatchObject({ filename: 'send-an-invoice-get-paid-markdown.zip', mimeType: 'application/zip', missingImages: 1 });
    expect(markdown.files).toEqual(['send-an-invoice-get-paid/README.md', 'send-an-invoice-get-paid/images/image-01.png']);
    const readme = entries(markdown)['send-an-invoice-get-paid/README.md']!;
    expect(readme).toContain('## Send an invoice');
    expect(readme).toContain('1. Open **Billing**\n\n   ![Open Billing](images/image-01.png)');
    expect(readme).toContain('2. Click **Send**');
    expect(readme).toContain('> [!WARNING]');
    expect(readme).toContain('| Due \\| date | When |');
    expect(asked.sort()).toEqual(['a1', 'a2']);

    const html = await build_article_export('html', { document: ARTICLE, loadImage });
    const pages = entries(html);
    expect(Object.keys(pages).sort()).toEqual([
      'send-an-invoice-get-paid/01-send-an-invoice.html',
      'send-an-invoice-get-paid/02-invoices.html',
      'send-an-invoice-get-paid/images/image-01.png',
      'send-an-invoice-get-paid/index.html',
    ]);
    expect(pages['send-an-invoice-get-paid/01-send-an-invoice.html']).toContain('Check the &lt;total&gt;.');

    const docbook = await build_article_export('docbook', { document: ARTICLE, loadImage });
    const xml = entries(docbook)['send-an-invoice-get-paid/send-an-invoice-get-paid.xml']!;
    expect(xml).toMatch(/^<\?xml version="1.0" encoding="UTF-8"\?>\n<article xmlns="http:\/\/docbook.org\/ns\/docbook" version="5.0"/);
    expect(xml).toContain('<procedure><step xml:id="step-1"><para>Open Billing</para><mediaobject><imageobject><imagedata fileref="images/image-01.png"');
    expect(xml).toContain('<warning><para>Check the &lt;total&gt;.</para></warning>');
    expect(xml).not.toContain('figure-1');

    const word = await build_article_export('docx', { document: ARTICLE, loadImage });
    expect(word).toMatchObject({ filename: 'send-an-invoice-get-paid.docx', files: ['send-an-invoice-get-paid.docx'], missingImages: 1 });
    const parts = entries(word);
    expect(Object.keys(parts)).toContain('word/media/image1.png');
    expect(parts['word/document.xml']).toContain('Open Billing');
  });

  it('names the pictures the core holds by their type and size, and leaves their bytes to it', async () => {
    const held: HeldPicture = { held: 3, mimeType: 'image/jpeg', width: 500, height: 400 };
    const loadImage = async (assetId: string) => (assetId === 'a2' ? held : null);
    const docbook = await build_article_export('docbook', { document: ARTICLE, loadImage });
    const files = entries(docbook);
    expect(files['send-an-invoice-get-paid/images/image-02.jpg']).toBe('held 3');
    expect(files['send-an-invoice-get-paid/send-an-invoice-get-paid.xml']).toContain('<imagedata fileref="images/image-02.jpg" contentwidth="500px"/>');
    expect(docbook.missingImages).toBe(1);

    const word = entries(await build_article_export('docx', { document: ARTICLE, loadImage }));
    expect(word['word/media/image1.jpg']).toBe('held 3');
    // Drawn in the shape the core read from its header (without it, Word's entry would fall back to 16 ∶ 9).
    const [, cx, cy] = /<wp:extent cx="(\d+)" cy="(\d+)"/.exec(word['word/document.xml']!)!;
    expect(Number(cx) / Number(cy)).toBeCloseTo(500 / 400, 3);
  });

  it('loads at most four images at a time', async () => {
    const many = read_article({ version: 1, title: 'Many', topics: [{ id: 't', type: 'task', title: 'Many', shortDescription: '', blocks: Array.from({ length: 10 }, (_, i) => ({ id: `f${i}`, kind: 'figure', image: image(`x${i}`) })) }] })!;
    let running = 0;
    let most = 0;
    const built = await build_article_export('markdown', {
      document: many,
      loadImage: async () => {
        running += 1;
        most = Math.max(most, running);
        await new Promise((done) => setTimeout(done, 2));
        running -= 1;
        return record;
      },
    });
    expect(most).toBe(4);
    expect(built.files).toHaveLength(11);
  });

  it('refuses a DocBook file that would not import, with what is wrong', () => {
    expect(docbook_problems('<info><title></title></info><step xml:id="1a"/><step xml:id="ok"/><step xml:id="ok"/><imagedata fileref="images/x.png"/>', new Set())).toEqual([
      'The article has no title.',
      'The id "1a" is not a valid XML id.',
      'The id "ok" is used twice.',
      'The image images/x.png is not in the export.',
    ]);
    expect(new ArticleExportError('The DocBook file did not pass its checks.', ['a'])).toMatchObject({ message: 'The DocBook file did not pass its checks.', problems: ['a'] });
  });
});
