// The questions "Draft with AI" asks before it replaces what is in the report.

export const DRAFT_OVER_UNSAVED = 'Draft with AI replaces your unsaved changes. Continue?';
export const DRAFT_OVER_PERSON = 'This report has edits by a person. Replace them with an AI draft?';
export const DRAFT_FAILED = 'The AI draft failed.';

/** The confirmations to ask, in order, and the `overwrite` sent once all are accepted. */
export function ai_draft_plan(hasUnsavedChanges: boolean, personEdited: boolean): { readonly ask: readonly string[]; readonly overwrite: boolean } {
  return { ask: [...(hasUnsavedChanges ? [DRAFT_OVER_UNSAVED] : []), ...(personEdited ? [DRAFT_OVER_PERSON] : [])], overwrite: personEdited };
}

/** The toast after a draft: whether required sections are still empty. */
export function draft_done_text(answer: unknown): string {
  const missing = typeof answer === 'object' && answer !== null ? (answer as { missingRequired?: unknown }).missingRequired : undefined;
  return Array.isArray(missing) && missing.length > 0 ? 'Draft ready. Some required sections still need you.' : 'Draft ready. Check it before marking it ready.';
}
