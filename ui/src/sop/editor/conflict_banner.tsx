import { Bot, CloudAlert } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { banner_kind, type EditorState } from './editor_state';
import { banner_text, DISCARD_MINE, KEEP_MINE, LOAD_LATEST, WEB_CONFLICT_BANNER } from './editor_texts';

/** Who changed the guide under the user's edits: an AI agent on this computer, or someone on Vantorix. */
export type ConflictWords = 'agent' | 'web';

/** The banner of an agent's change that waits for the user's edits, or of a save it refused. */
export function ConflictBanner({
  state,
  words = 'agent',
  onLoadLatest,
  onKeepMine,
}: {
  readonly state: EditorState;
  readonly words?: ConflictWords | undefined;
  readonly onLoadLatest: () => void;
  readonly onKeepMine: () => void;
}) {
  const kind = banner_kind(state);
  if (kind === null) return null;
  return (
    <div role="status" className="flex flex-wrap items-center gap-3 rounded-xl border border-warning/50 bg-warning-soft px-4 py-3 text-sm text-warning-soft-fg" data-banner={kind}>
      {words === 'agent' ? <Bot className="size-4 shrink-0" /> : <CloudAlert className="size-4 shrink-0" />}
      <p className="min-w-0 flex-1">{words === 'agent' ? banner_text(kind, state.agentChange?.summary) : WEB_CONFLICT_BANNER}</p>
      <Button size="sm" variant="outline" disabled={state.reloading} onClick={onLoadLatest}>
        {LOAD_LATEST}
        {kind === 'conflict' ? DISCARD_MINE : ''}
      </Button>
      {kind === 'conflict' && (
        <Button size="sm" variant="primary" disabled={state.reloading} onClick={onKeepMine}>
          {KEEP_MINE}
        </Button>
      )}
    </div>
  );
}
