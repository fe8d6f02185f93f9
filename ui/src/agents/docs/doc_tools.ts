import { TOPIC_TYPES } from '../../common/docs/article_types';
import { ARTICLE_FORMAT, ARTICLE_STYLE } from '../../common/docs/writing_guide';
import { IDEMPOTENT_WRITE, input_schema, READ_ONLY, type JsonSchema, type ToolAnnotations, type ToolRecord } from '../catalogue/tool_record';
import type { DocOperations } from './doc_operations';

const WRITE: ToolAnnotations = { readOnlyHint: false, destructiveHint: false, idempotentHint: false, openWorldHint: false };
const READ_NOT_IDEMPOTENT: ToolAnnotations = { readOnlyHint: true, destructiveHint: false, idempotentHint: false, openWorldHint: false };

const ON_THIS_COMPUTER =
  'On this computer: name a recording by its project id (list_videos) and a guide by its guide id (sop_list); the recording must be shared (share_video) or the guide uploaded (sop_upload) first; Vantorix Desktop must be signed in; the article is made on the account.';
const REVISION = 'Pass the revision you read back as expectedRevision.';
const ARTICLE_ID: JsonSchema = { type: 'string', description: 'Article ID from doc_list.' };
const EXPECTED: JsonSchema = { type: 'integer', description: 'The revision you read with doc_get.' };
const TYPES: JsonSchema = { type: 'array', items: { type: 'string', enum: [...TOPIC_TYPES] } };
const TOPICS: JsonSchema = {
  type: 'array',
  minItems: 1,
  maxItems: 8,
  items: {
    type: 'object',
    properties: { type: { type: 'string', enum: [...TOPIC_TYPES] }, title: { type: 'string' }, shortDescription: { type: 'string' }, blocks: { type: 'array', items: { type: 'object' } } },
    required: ['type', 'title', 'blocks'],
  },
};
const CATEGORY_ID: JsonSchema = { type: ['string', 'null'], description: 'A category from doc_list_categories, or "uncategorized".' };
const VISIBILITY: JsonSchema = {
  type: 'string',
  enum: ['public', 'internal'],
  description: 'public: anyone can read it on the help centre; internal: only signed-in members of the workspace. The most restrictive of site, parent category, category and article wins.',
};
const ICON: JsonSchema = { type: 'string', maxLength: 16, description: '"lucide:" and an icon name, or one emoji.' };

type DocTool = ToolRecord<DocOperations>;
const tool = (name: string, title: string, description: string, properties: Readonly<Record<string, JsonSchema>>, required: string[], annotations: ToolAnnotations, call: (backend: DocOperations, args: Readonly<Record<string, unknown>>) => Promise<unknown>): DocTool => ({
  name,
  title,
  description,
  inputSchema: input_schema(properties, required),
  annotations,
  write: !annotations.readOnlyHint,
  call,
});

/** The documentation tools in catalogue order: the article tools, then the knowledge-base tools. */
export const DOC_TOOLS: readonly DocTool[] = [
  tool(
    'doc_list',
    'List documentation articles',
    'The documentation articles on the signed-in account, drafted from recordings and guides, with articleId, title, types, revision, category, order in the knowledge base, summary and the editor link. Vantorix Desktop must be signed in.',
    { query: { type: 'string', maxLength: 200 }, limit: { type: 'integer', minimum: 1, maximum: 200 }, categoryId: { type: 'string', description: 'A category, or "uncategorized".' } },
    [],
    READ_ONLY,
    (b, a) => b.docList(a),
  ),
  tool('doc_get', 'Get a documentation article', `One article with its topics and image URLs that work 24 hours. ${REVISION}`, { articleId: ARTICLE_ID }, ['articleId'], READ_ONLY, (b, a) => b.docGet(a)),
  tool(
    'doc_get_recording_context',
    "Read a recording's documentation context",
    `The moments of a recording or guide an article is written from. ${ON_THIS_COMPUTER}\n\n${ARTICLE_FORMAT}\n\n${ARTICLE_STYLE}`,
    { articleId: ARTICLE_ID, videoId: { type: 'string' }, sopId: { type: 'string' } },
    [],
    READ_ONLY,
    (b, a) => b.docRecordingContext(a),
  ),
  tool(
    'doc_create_article',
    'Create a documentation article draft',
    `Makes an article draft on the account from a recording or a guide. Screenshots are made when the article is opened in the web editor. ${ON_THIS_COMPUTER}`,
    { videoId: { type: 'string' }, sopId: { type: 'string' }, types: TYPES, title: { type: 'string', maxLength: 200 } },
    [],
    WRITE,
    (b, a) => b.docCreateArticle(a),
  ),
  tool(
    'doc_create_draft',
    'Create a documentation article draft without a recording',
    `Makes an article draft on the account from topics you write. ${REVISION} ${ON_THIS_COMPUTER}\n\n${ARTICLE_FORMAT}\n\n${ARTICLE_STYLE}`,
    { title: { type: 'string', minLength: 1, maxLength: 200 }, description: { type: 'string', maxLength: 300 }, categoryId: CATEGORY_ID, types: TYPES, topics: TOPICS },
    ['title'],
    WRITE,
    (b, a) => b.docCreateDraft(a),
  ),
  tool(
    'doc_save_draft',
    'Save documentation topics',
    `Writes topics into an article: a topic type you send replaces that type's topics. ${REVISION}\n\n${ARTICLE_FORMAT}`,
    { articleId: ARTICLE_ID, expectedRevision: EXPECTED, topics: TOPICS, title: { type: 'string', maxLength: 200 } },
    ['articleId', 'expectedRevision', 'topics'],
    WRITE,
    (b, a) => b.docSaveDraft(a),
  ),
  tool(
    'doc_insert_screenshot',
    'Insert a screenshot from the recording',
    `Adds a screenshot of the recording at timeMs or of a moment to a topic; it is made when the article is opened in Vantorix. ${REVISION}`,
    {
      articleId: ARTICLE_ID,
      expectedRevision: EXPECTED,
      timeMs: { type: 'number', minimum: 0 },
      momentId: { type: 'string' },
      topic: { type: 'string', enum: [...TOPIC_TYPES] },
      after: { type: 'string', description: '"start", "end" or a block id.' },
      crop: {
        type: 'object',
        properties: { x: { type: 'number', minimum: 0, maximum: 1 }, y: { type: 'number', minimum: 0, maximum: 1 }, width: { type: 'number', minimum: 0.02, maximum: 1 }, height: { type: 'number', minimum: 0.02, maximum: 1 } },
        required: ['x', 'y', 'width', 'height'],
      },
      caption: { type: 'string', maxLength: 300 },
      alt: { type: 'string', maxLength: 400 },
    },
    ['articleId', 'expectedRevision'],
    WRITE,
    (b, a) => b.docInsertScreenshot(a),
  ),
  tool(
    'doc_export',
    'Export a documentation article',
    "Exports an article as DocBook 5 for Paligo's import wizard (one XML file and an images folder, zipped), GitHub-flavoured Markdown or multi-page HTML (zipped), or Word, with screenshots as stored. The file is written to the library's doc-exports folder on this computer and the result gives its path.",
    { articleId: ARTICLE_ID, format: { type: 'string', enum: ['docbook', 'markdown', 'html', 'docx'] }, language: { type: 'string' } },
    ['articleId', 'format'],
    READ_NOT_IDEMPOTENT,
    (b, a) => b.docExport(a),
  ),
  tool(
    'doc_translate',
    "Get an article's strings to translate",
    'The strings of an article to translate into a language, missing and outdated ones only unless all is true. Keep bold, code and link markup, and UI labels in bold.',
    { articleId: ARTICLE_ID, language: { type: 'string', description: 'BCP 47 code such as fr or pt-BR.' }, all: { type: 'boolean' } },
    ['articleId', 'language'],
    READ_ONLY,
    (b, a) => b.docTranslate(a),
  ),
  tool(
    'doc_save_translation',
    "Save an article's translation",
    "Saves translated strings of an article, and with publish true publishes the translation.",
    {
      articleId: ARTICLE_ID,
      language: { type: 'string' },
      strings: { type: 'array', minItems: 1, maxItems: 2000, items: { type: 'object', properties: { key: { type: 'string' }, text: { type: 'string' } }, required: ['key', 'text'] } },
      summary: { type: 'string', maxLength: 300 },
      expectedRevision: { type: 'integer' },
      publish: { type: 'boolean' },
    },
    ['articleId', 'language', 'strings'],
    WRITE,
    (b, a) => b.docSaveTranslation(a),
  ),
  tool('doc_list_categories', 'List knowledge-base categories', 'The knowledge base\'s categories in order, and how many articles have none.', {}, [], READ_ONLY, (b) => b.docListCategories()),
  tool(
    'doc_create_category',
    'Create a knowledge-base category',
    'Adds a category to the knowledge base, under a parent when given.',
    { name: { type: 'string', minLength: 1, maxLength: 80 }, description: { type: 'string', maxLength: 300 }, icon: ICON, parentId: { type: ['string', 'null'] }, visibility: VISIBILITY },
    ['name'],
    WRITE,
    (b, a) => b.docCreateCategory(a),
  ),
  tool(
    'doc_update_category',
    'Update a knowledge-base category',
    'Changes a category; an empty description or icon removes it.',
    { categoryId: { type: 'string' }, name: { type: 'string', minLength: 1, maxLength: 80 }, slug: { type: 'string', maxLength: 80 }, description: { type: 'string', maxLength: 300 }, icon: ICON, visibility: VISIBILITY },
    ['categoryId'],
    IDEMPOTENT_WRITE,
    (b, a) => b.docUpdateCategory(a),
  ),
  tool(
    'doc_move_article',
    'Move a documentation article in the knowledge base',
    'Puts an article in a category (null or "uncategorized" for none) at a place (index, last without one).',
    { articleId: ARTICLE_ID, categoryId: CATEGORY_ID, index: { type: 'integer', minimum: 0 } },
    ['articleId', 'categoryId'],
    IDEMPOTENT_WRITE,
    (b, a) => b.docMoveArticle(a),
  ),
  tool('doc_get_help_centre', 'Get the help centre settings', 'The public help centre\'s settings: name, address, tagline, colour, visibility, whether it is live, header links and languages.', {}, [], READ_ONLY, (b) => b.docGetHelpCentre()),
  tool(
    'doc_update_help_centre',
    'Update the help centre settings',
    `Changes the public help centre; header links are checked as the editor checks them ([] removes them all). ${ON_THIS_COMPUTER}`,
    {
      name: { type: 'string', minLength: 1, maxLength: 80 },
      slug: { type: 'string', minLength: 3, maxLength: 48 },
      tagline: { type: 'string', maxLength: 200 },
      brandColor: { type: 'string', pattern: '^#[0-9A-Fa-f]{6}$' },
      visibility: VISIBILITY,
      live: { type: 'boolean' },
      headerLinks: { type: 'array', maxItems: 5, items: { type: 'object', properties: { label: { type: 'string', minLength: 1, maxLength: 40 }, url: { type: 'string' } }, required: ['label', 'url'] } },
      languages: { type: 'object', properties: { enabled: { type: 'boolean' }, defaultLang: { type: 'string' }, others: { type: 'array', maxItems: 11, items: { type: 'string' } } } },
    },
    [],
    IDEMPOTENT_WRITE,
    (b, a) => b.docUpdateHelpCentre(a),
  ),
];
