import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import type { TemplateLook } from '../../edit_model/look/look_template';
import { ApplyTemplateDialog } from './apply_template_dialog';
import { APPLY_FAILED, apply_template_version, type TemplateCalls } from './look_templates';
import { format_made_text, FORMAT_KEEPS_MAIN, type MainVersionServices, NO_CAPTIONS_NOTE, NO_CAPTIONS_YET } from './make_format';
import { SaveLookDialog } from './save_look_dialog';

export type TemplateDialog = 'save' | 'apply';

export interface EditorTemplatesProps {
  readonly dialog: TemplateDialog | null;
  readonly onClose: () => void;
  readonly calls: TemplateCalls;
  readonly services: MainVersionServices;
  readonly durationMs: number;
  /** The open version's look, its unsaved changes flushed first. */
  readonly look: () => Promise<TemplateLook>;
  /** Saves the open edit's unsaved changes, so that a version from Main starts from them. */
  readonly flush: () => Promise<void>;
  /** Opens the version a template made. */
  readonly onMade: (versionId: string) => void;
}

/** "Save look as template" and "Apply a template" from the Turn into menu. */
export function EditorTemplates({ dialog, onClose, calls, services, durationMs, look, flush, onMade }: EditorTemplatesProps) {
  const apply = async (templateId: string) => {
    try {
      await flush();
      const made = await apply_template_version(services, calls, templateId, durationMs);
      onClose();
      toast.success(format_made_text(made.name), { description: FORMAT_KEEPS_MAIN });
      if (made.missingCaptions) toast(NO_CAPTIONS_YET, { description: NO_CAPTIONS_NOTE });
      onMade(made.id);
    } catch (error) {
      toast.error(APPLY_FAILED, { description: error_text(error, '') || undefined });
    }
  };
  return (
    <>
      <SaveLookDialog open={dialog === 'save'} onClose={onClose} calls={calls} look={look} />
      <ApplyTemplateDialog open={dialog === 'apply'} onClose={onClose} calls={calls} onApply={apply} />
    </>
  );
}
