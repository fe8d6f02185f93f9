import { Bot } from 'lucide-react';
import { Button } from './ui/button';
import { toast } from './ui/toast';
import { Tooltip } from './ui/tooltip';
import { type AgentIdTarget, agent_id_text, copy_agent_id, copy_through_field } from './agent_id';

export const SHOWN_ID_MS = 15_000;

/** The notifications of copying an agent ID. */
export const AGENT_ID_TOASTS = {
  success: (title: string, description: string) => void toast.success(title, { description }),
  shown: (title: string, description: string) => void toast(title, { description, duration: SHOWN_ID_MS }),
  missing: (title: string) => void toast(title),
};

/** "Copy ID for AI agents": copies the item's agent ID with the web view's clipboard. */
export function CopyIdButton({ target, className }: { readonly target: AgentIdTarget; readonly className?: string }) {
  const copy = () => {
    const text = agent_id_text(target);
    void copy_agent_id(text, [() => navigator.clipboard.writeText(text ?? ''), async () => copy_through_field(text ?? '')], AGENT_ID_TOASTS);
  };
  return (
    <Tooltip content="Copy ID for AI agents">
      <Button variant="ghost" size="icon-sm" aria-label="Copy ID for AI agents" onClick={copy} className={className}>
        <Bot />
      </Button>
    </Tooltip>
  );
}
