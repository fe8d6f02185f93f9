import { Bot } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { banner_kind, type EditorState } from './editor_state';
import { banner_text, DISCARD_MINE, KEEP_MINE, LOAD_LATEST } from './editor_texts';

/** The banner of an agent's change that waits for the user's edits, or of a save it refused. */
export function ConflictBanner({ state, onLoadLatest, onKeepMine }: { readonly state: EditorState; readonly onLoadLatest: () => void; readonly onKeepMine: () => void }) {
  const kind = banner_kind(state);
  if (kind === null) return null;
  return (
    <div role="status" className="flex flex-wrap items-center gap-3 rounded-xl border border-warning/50 bg-warning-soft px-4 py-3 text-sm text-warning-soft-fg" data-banner={kind}>
      <Bot className="size-4 shrink-0" />
      <p className="min-w-0 flex-1">{banner_text(kind, state.agentChange?.summary)}</p>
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
