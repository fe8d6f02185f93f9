const AGENT_PREFIX = 'MCP: ';
const BANNER_SUMMARY_CHARS = 120;

export const CONFLICT_BANNER = 'An AI agent edited this project while you had unsaved changes.';
export const WAITING_BANNER = 'An AI agent edited this project. It loads once your changes are saved.';
export const LOAD_LATEST = 'Load latest';
export const DISCARD_MINE = ' (discard mine)';
export const KEEP_MINE = 'Keep my changes';
export const KEEP_MINE_HINT = "The agent's version stays in its edit history and can be restored.";

/** An agent's summary as the editor shows it: without the tools' "MCP: " mark. */
export function agent_summary(summary: string): string {
  return summary.startsWith(AGENT_PREFIX) ? summary.slice(AGENT_PREFIX.length) : summary;
}

/** The banner's sentence: what happened, then the summary in parentheses, at most 120 characters of it. */
export function agent_banner_text(conflict: boolean, summary: string): string {
  const shown = Array.from(agent_summary(summary)).slice(0, BANNER_SUMMARY_CHARS).join('');
  const sentence = conflict ? CONFLICT_BANNER : WAITING_BANNER;
  return shown === '' ? sentence : `${sentence} (${shown})`;
}
