import { Bot } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { agent_banner_text, DISCARD_MINE, KEEP_MINE, KEEP_MINE_HINT, LOAD_LATEST } from './agent_banner_text';

export interface AgentBannerProps {
  readonly conflict: boolean;
  readonly summary: string;
  readonly busy: boolean;
  readonly onLoadLatest: () => void;
  readonly onKeepMine: () => void;
}

/** Says that an AI agent saved this edit meanwhile, and offers the user's choices. */
export function AgentBanner({ conflict, summary, busy, onLoadLatest, onKeepMine }: AgentBannerProps) {
  return (
    <div role="status" data-agent-banner className="flex shrink-0 items-center gap-3 border-b border-line bg-warning-soft px-4 py-2.5 text-sm text-warning-soft-fg">
      <Bot className="size-4 shrink-0" />
      <div className="min-w-0 flex-1">
        <p className="font-medium">{agent_banner_text(conflict, summary)}</p>
        {conflict && <p className="text-xs opacity-80">{KEEP_MINE_HINT}</p>}
      </div>
      <Button size="sm" variant={conflict ? 'outline' : 'primary'} disabled={busy} onClick={onLoadLatest}>
        {conflict ? `${LOAD_LATEST}${DISCARD_MINE}` : LOAD_LATEST}
      </Button>
      {conflict && (
        <Button size="sm" variant="primary" disabled={busy} onClick={onKeepMine}>
          {KEEP_MINE}
        </Button>
      )}
    </div>
  );
}
