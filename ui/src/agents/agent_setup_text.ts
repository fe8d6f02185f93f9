import { PLACES } from '../common/platform_names';
import { AREA_TABLE, type Area, type Permissions, DEFAULT_SETTINGS_PLACE } from './tool_permissions';

const SERVER_NAME = 'vantorix-local';
const TOKEN_VARIABLE = 'VANTORIX_LOCAL_TOKEN';
const TOKEN_PLACEHOLDER = 'vtl_…';

export function local_mcp_url(port: number): string {
  return `http://127.0.0.1:${port}/mcp`;
}

/** The configuration snippets of each kind of agent, with the token or its placeholders. */
export interface SetupSnippets {
  readonly exportToken: string;
  readonly claudeCode: string;
  readonly codex: string;
  readonly stdio: string;
}

export function setup_snippets(port: number, token: string | null): SetupSnippets {
  const url = local_mcp_url(port);
  const stdio = {
    mcpServers: {
      [SERVER_NAME]: {
        command: 'npx',
        args: ['-y', 'mcp-remote', url, '--header', 'Authorization:${AUTH_HEADER}'],
        env: { AUTH_HEADER: `Bearer ${token ?? TOKEN_PLACEHOLDER}` },
      },
    },
  };
  return {
    exportToken: `export ${TOKEN_VARIABLE}=${token ?? TOKEN_PLACEHOLDER}`,
    claudeCode: `claude mcp add --scope user --transport http ${SERVER_NAME} ${url} --header "Authorization: Bearer ${token ?? `$${TOKEN_VARIABLE}`}"`,
    codex: [`[mcp_servers.${SERVER_NAME}]`, `url = "${url}"`, `bearer_token_env_var = "${TOKEN_VARIABLE}"`].join('\n'),
    stdio: JSON.stringify(stdio, null, 2),
  };
}

/** Which optional families the texts mention. */
export interface MentionedFamilies {
  readonly guides: boolean;
  readonly docs: boolean;
  readonly bugs: boolean;
}

function mentioned_areas(families: MentionedFamilies): readonly (typeof AREA_TABLE)[number][] {
  const left_out: readonly Area[] = [...(families.guides ? [] : ['sops' as const]), ...(families.docs ? [] : ['docs' as const]), ...(families.bugs ? [] : ['bugs' as const])];
  return AREA_TABLE.filter((entry) => !left_out.includes(entry.area));
}

/** What an agent is told of its token's permissions, or of permissions in general without one. */
export function agent_permission_lines(permissions: Permissions | null, settings_place: string, families: MentionedFamilies): string[] {
  const areas = mentioned_areas(families);
  if (permissions === null) {
    const labels = areas.map((entry) => entry.label.toLowerCase()).join(', ');
    return [
      `Permissions: the token decides which tools you see. Each feature area (${labels}) is None, Read or Edit. A tool you are not allowed to use is not listed, and a call to it is refused with a message naming the permission it needs. Tell me if you need more access; I change it in ${settings_place}.`,
    ];
  }
  const line = (entry: (typeof AREA_TABLE)[number]) => {
    const level = permissions[entry.area];
    if (level === 'edit') return `- ${entry.label}: Edit. You may ${entry.read} and ${entry.edit}.`;
    if (level === 'read') return `- ${entry.label}: Read. You may ${entry.read}, but not change anything.`;
    return `- ${entry.label}: None. You cannot use these tools.`;
  };
  return [
    `What this token may do (I can change it in ${settings_place} without giving you a new token):`,
    ...areas.map(line),
    'Tools outside these permissions are not listed, and calling one is refused with a message naming the permission it needs. Do not try to work around a refusal; tell me instead.',
  ];
}

export interface SetupFlags {
  readonly docs: boolean;
  readonly knowledgeBase: boolean;
  readonly bugs: boolean;
}

const here = PLACES.this_computer;

const GUIDES_PARAGRAPH = `Guides (SOPs) on ${here}: sop_list and sop_get read the guides from Rizerer IZE; sop_create_from_video turns a recording into a guide (one step per click, stills rendered on ${here}); sop_add_frame adds a still at a time, with optional marks and redactions; sop_add_video attaches a recording that is on Vantorix; sop_update edits with the revision you read; rename_sop, sop_blur and sop_delete rename, blur private details and move a guide to the Trash; sop_export writes Markdown, HTML, Kivvel, JSON, a zip or Word to a file and returns its path, and sop_import reads a sop.json back in; sop_upload, sop_publish and sop_share send a guide to Vantorix, publish it and set who can open its link (they need Vantorix Desktop signed in, and refuse while a private detail such as an email address is not blurred). Unblurred originals never leave ${here}. The open review shows your changes at once.`;

const DOCS_PARAGRAPH = `Documentation articles live on your Vantorix account (they need Vantorix Desktop signed in and the documentation add-on): doc_create_article drafts an article from a recording that is shared on Vantorix (share_video) or a guide that is uploaded (sop_upload); doc_get_recording_context returns its moments with exact UI labels and narration; doc_save_draft writes topics whose steps name a momentId for the screenshot, label and video time; doc_insert_screenshot adds a screenshot of the recording at a time or moment (optionally cropped) where you say; doc_list and doc_get read articles; doc_export writes DocBook 5 for Paligo, Markdown, HTML or Word to a file on ${here} and returns its path; doc_create_draft starts an article without a recording (title, description, category and a first draft of its topics; it stays a draft until someone publishes it in Vantorix).`;

const KNOWLEDGE_BASE_PARAGRAPH = `Knowledge base and help centre: doc_list_categories, doc_create_category, doc_update_category and doc_move_article organize categories; doc_get_help_centre and doc_update_help_centre read and change the help centre's name, address, tagline, brand colour, visibility, header links (up to 5 buttons, https:// or mailto: only), languages and whether it is live (owners and organization admins only; ask me before taking it live). Publishing articles stays with people. On ${here} they work on your Vantorix account and need Vantorix Desktop signed in.`;

const BUGS_PARAGRAPH = `Bug reports (when the workspace has the bug capture add-on): list_bug_report_formats lists the report formats and their sections; bug_get_recording_context returns everything to draft a report from a recording (transcript, device, console errors, failed requests, clicks and candidate step times); get_video_diagnostics pages through its console, network and action logs (secrets are [redacted], bodies are never returned); bug_save_report saves the report's fields and steps (times in ms; screenshots are grabbed from the video when the report is next opened in Vantorix) and never replaces a person's edits unless you pass overwrite: true. On ${here} they work on your Vantorix account and need Vantorix Desktop signed in; name a recording by its Vantorix video ID or by a project here that is shared (share_video).`;

const indented = (snippet: string) => snippet.split('\n').map((line) => `   ${line}`);

/** The text the user pastes into an agent so it connects itself to this computer's server. */
export function setup_instructions(port: number, token: string | null, permissions: Permissions | null, flags: SetupFlags): string {
  const url = local_mcp_url(port);
  const snippets = setup_snippets(port, token);
  const docs = flags.docs;
  const token_line =
    token === null
      ? `Token: read it from the ${TOKEN_VARIABLE} environment variable. If it is not set, ask me for it. I create tokens in ${DEFAULT_SETTINGS_PLACE}, and they start with "vtl_".`
      : `Token: ${token}`;
  return [
    `Please connect yourself to my Vantorix desktop app's MCP server so you can edit my Vantorix video projects and step-by-step guides (SOPs) on ${here}.`,
    '',
    'Connection details:',
    `- Server name: ${SERVER_NAME}`,
    `- Transport: Streamable HTTP (${here} only)`,
    `- URL: ${url}`,
    '- Auth header: Authorization: Bearer <token>',
    `- ${token_line}`,
    '',
    'Steps:',
    `1. Check that the server is up. Vantorix must be running with Settings → AI agents switched on, showing "Running at ${url}".`,
    '2. If you are Claude Code, run this command, then run `claude mcp list` (or /mcp) and confirm the server is connected:',
    `   ${snippets.claudeCode}`,
    `3. If you are Codex, add \`${snippets.exportToken}\` to your shell profile (~/.bashrc) and add this block to ~/.codex/config.toml. Then restart Codex and check /mcp:`,
    ...indented(snippets.codex),
    '4. Any other MCP client that supports Streamable HTTP can use the URL and header above. If it only runs stdio servers, use this config (mcp-remote bridges stdio to the URL):',
    ...indented(snippets.stdio),
    '5. Test it: tell me which Vantorix tools you can see. If list_videos is one of them, call it with type "all" and tell me which Vantorix projects and screenshots you can see.',
    '',
    GUIDES_PARAGRAPH,
    ...(docs ? ['', DOCS_PARAGRAPH] : []),
    ...(docs && flags.knowledgeBase ? ['', KNOWLEDGE_BASE_PARAGRAPH] : []),
    ...(flags.bugs ? ['', BUGS_PARAGRAPH] : []),
    '',
    'Titles and thumbnails: list_title_themes describes the paired title and thumbnail templates; upsert_text with theme, layout (card or lower-third) and subtitle adds a styled title; set_thumbnail makes the project\'s thumbnail in a theme right away. Use the same theme for both.',
    '',
    `Item IDs: I can copy an item's ID in Vantorix (Copy ID in its menu or editor) and paste it to you, like "Vantorix video videoId=… versionId=…", "Vantorix guide sopId=…", "Vantorix article articleId=…" or "Vantorix screenshot screenshotId=…". Pass those values to the tools exactly as written. "Vantorix local …" means a project on ${here}, for the ${SERVER_NAME} server.`,
    '',
    ...agent_permission_lines(permissions, DEFAULT_SETTINGS_PLACE, { guides: true, docs, bugs: flags.bugs }),
    '',
    `Notes: the server only answers on ${here} (127.0.0.1). Treat the token like a password: don't print it in logs, commit it to a repository, or share it.`,
  ].join('\n');
}
