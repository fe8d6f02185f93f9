import { Sparkles } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { ConfirmDialog } from '../../common/ui/confirm_dialog';
import { Spinner } from '../../common/ui/spinner';
import { ai_draft_plan, DRAFT_FAILED, draft_done_text } from './ai_draft';

export interface AiDraftButtonProps {
  readonly reportId: string;
  readonly drafting: boolean;
  readonly hasUnsavedChanges: boolean;
  readonly personEdited: boolean;
  /** Called once the user has agreed to lose the unsaved changes, before the draft is asked for. */
  readonly onDiscard: () => void;
}

/** "Draft with AI": asks before it replaces unsaved changes or a person's edits, then has the backend draft the report. */
export function AiDraftButton({ reportId, drafting, hasUnsavedChanges, personEdited, onDiscard }: AiDraftButtonProps) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [asking, setAsking] = useState<readonly string[]>([]);
  const plan = ai_draft_plan(hasUnsavedChanges, personEdited);
  const draft = () => {
    if (hasUnsavedChanges) onDiscard();
    void runner.run(
      () => client.action('bugReportActions:draftWithAi', { reportId, overwrite: plan.overwrite }),
      draft_done_text,
      () => DRAFT_FAILED,
    );
  };
  const [question] = asking;
  return (
    <>
      <Button size="sm" disabled={drafting || runner.busy} onClick={() => (plan.ask.length === 0 ? draft() : setAsking(plan.ask))}>
        {drafting || runner.busy ? <Spinner size="sm" /> : <Sparkles />}
        Draft with AI
      </Button>
      {question !== undefined && (
        <ConfirmDialog
          confirmation={{
            text: question,
            confirm: 'Draft with AI',
            run: () => {
              const rest = asking.slice(1);
              // The dialog closes itself before it runs this; setting the rest after it asks the next question.
              if (rest.length === 0) draft();
              else setAsking(rest);
            },
          }}
          onClose={() => setAsking([])}
        />
      )}
    </>
  );
}
