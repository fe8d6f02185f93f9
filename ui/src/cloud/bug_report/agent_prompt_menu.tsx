import { Bot, ClipboardCopy } from 'lucide-react';
import { useCloud } from '../../common/cloud/cloud_context';
import { Button } from '../../common/ui/button';
import { Popover, PopoverContent, PopoverTrigger } from '../../common/ui/popover';
import { toast } from '../../common/ui/toast';
import { AGENT_PROMPT_INTRO, agent_prompt, agent_tool_calls } from './agent_prompt';

/** The "MCP" menu: a prompt and its tool calls for a local AI agent, each copied in one press. */
export function AgentPromptMenu({ reportId, videoId }: { readonly reportId: string; readonly videoId: string }) {
  const { host } = useCloud();
  const prompt = agent_prompt(reportId, videoId);
  const copy = (text: string, done: string) =>
    host.copyText(text).then(
      () => toast.success(done),
      () => toast.error("Couldn't copy."),
    );
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button size="sm">
          <Bot />
          MCP
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="flex w-110 flex-col gap-3">
        <p className="text-xs text-fg-subtle">{AGENT_PROMPT_INTRO}</p>
        <p className="max-h-40 overflow-y-auto rounded-md bg-surface-sunken p-2 font-mono text-xs break-words text-fg" data-agent-prompt>
          {prompt}
        </p>
        <div className="flex justify-end gap-2">
          <Button size="xs" onClick={() => void copy(agent_tool_calls(reportId, videoId), 'Tool calls copied')}>
            Copy tool calls
          </Button>
          <Button size="xs" variant="primary" onClick={() => void copy(prompt, 'Prompt copied')}>
            <ClipboardCopy />
            Copy prompt
          </Button>
        </div>
      </PopoverContent>
    </Popover>
  );
}
