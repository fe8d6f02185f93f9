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

const DEFAULT_LABEL = 'Copy ID for AI agents';

export interface CopyIdButtonProps {
  readonly target: AgentIdTarget;
  readonly className?: string;
  /** The button's name and tip. */
  readonly label?: string;
  /** Writes the text where the host wants it (the core's clipboard); without it the web view's clipboard is used. */
  readonly write?: (text: string) => Promise<unknown>;
}

/** Copies the item's agent ID and tells the user. */
export function CopyIdButton({ target, className, label = DEFAULT_LABEL, write }: CopyIdButtonProps) {
  const copy = () => {
    const text = agent_id_text(target);
    const ways = write
      ? [() => write(text ?? '')]
      : [() => navigator.clipboard.writeText(text ?? ''), async () => copy_through_field(text ?? '')];
    void copy_agent_id(text, ways, AGENT_ID_TOASTS);
  };
  return (
    <Tooltip content={label}>
      <Button variant="ghost" size="icon-sm" aria-label={label} onClick={copy} className={className}>
        <Bot />
      </Button>
    </Tooltip>
  );
}
