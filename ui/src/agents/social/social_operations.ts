// Social formats, caption styles and look templates: the tools that change how a local project looks.
import { MAIN_VERSION_ID } from '../../common/project/version_entries';
import { FORMAT_PRESET_IDS, FORMAT_PRESETS, format_transform, type FormatPresetId } from '../../edit_model/look/format_presets';
import { ANIMATED_CAPTION_PRESETS, normalize_caption_style, type CaptionStyle } from '../../edit_model/look/caption_style';
import { apply_look, capture_look, look_summary, MISSING_LOOK, type TemplateLook } from '../../edit_model/look/look_template';
import { read_template_entry } from '../../edit_model/look/template_entry';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { is_record } from '../../edit_model/state/edit_values';
import { check_version_limit, new_version_id, unused_version_name, version_name } from '../../edit_model/versions/version_rules';
import { version_argument } from '../catalogue/argument_pieces';
import type { MediaHost } from '../hosts/cloud_hosts';
import type { LibraryHost } from '../hosts/library_host';
import { McpEditError } from '../edits/edit_error';
import { cloud_caller, TEMPLATE_TEXTS } from '../../common/cloud/cloud_calls';
import { tool_error_text } from '../mcp_dispatcher';
import { open_project_for_agent, type AgentProject } from '../tools/agent_project';
import { version_fields } from '../tools/agent_project_target';
import { caption_track_from_transcript, read_caption_track } from '../../edit_model/captions/caption_track';
import { merge_caption_style, read_caption_changes } from './caption_style_changes';

type Args = Readonly<Record<string, unknown>>;
type Captions = 'track' | 'created' | 'none';

export interface SocialOperations {
  captionsStyle(args: Args): Promise<unknown>;
  applyFormatPreset(args: Args): Promise<unknown>;
  templateSave(args: Args): Promise<unknown>;
  templateList(): Promise<unknown>;
  templateApply(args: Args): Promise<unknown>;
}

type SocialHost = Pick<LibraryHost, 'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs' | 'transcript' | 'captionTrack' | 'saveCaptionTrack' | 'createVersions' | 'updateVersion' | 'makeId'>;

const NO_CAPTIONS_NOTE = 'The version has no captions to show: this project has no transcript yet. Transcribe it, then call captions_style.';
const CONTROL = /\p{Cc}/gu;

function fail(message: string): never {
  throw new Error(message);
}

function main_name(target: AgentProject): string {
  const name = target.project.mainVersionName ?? '';
  return name === '' ? 'Main' : name;
}

export function social_operations(library: SocialHost, media: MediaHost | null, uuid: () => string = () => crypto.randomUUID()): SocialOperations {
  const templates = cloud_caller(media, TEMPLATE_TEXTS, async () => true, tool_error_text);

  /** A new version of Main with the edit, the name and the caption style given. */
  const create_version = async (target: AgentProject, editState: WorkingEditState, wanted: unknown, fallback: string, captionStyle: CaptionStyle | null) => {
    const names = [main_name(target), ...target.project.versions.map((version) => version.name)];
    const name = unused_version_name(version_name(wanted, fallback), names);
    const id = new_version_id(uuid);
    await library.createVersions(target.project.id, [
      {
        id,
        name,
        kind: 'version',
        source: { kind: 'duplicate', fromVersionId: MAIN_VERSION_ID },
        editState: normalize_edit_state(editState, target.durationMs, target.hasCameraLayer),
        zoomEffects: structuredClone(target.zoomEffects),
        ...(captionStyle !== null ? { captionStyle } : {}),
      },
    ]);
    return { id, name };
  };

  const open_main = async (videoId: unknown) => {
    const target = await open_project_for_agent(library, videoId, null);
    check_version_limit(target.project.versions.length);
    return target;
  };

  const template_view = (entry: unknown) => read_template_entry(entry) ?? fail(MISSING_LOOK);

  return {
    captionsStyle: async (args) => {
      const create = args.createFromTranscript ?? true;
      if (typeof create !== 'boolean') fail('createFromTranscript must be true or false');
      const changes = read_caption_changes(args);
      const target = await open_project_for_agent(library, args.videoId, args.versionId);
      const head = { videoId: target.project.id, ...version_fields(target) };
      const track = await read_caption_track(library, target.project, target.durationMs);
      if (target.version === null) {
        const style = merge_caption_style(track?.style ?? null, changes);
        if (track !== null) {
          await library.saveCaptionTrack(target.project.id, { ...track, revision: track.revision + 1, style });
          return { ...head, style, captions: 'track' };
        }
        if (!create) fail('This video has no captions yet. Pass createFromTranscript: true to make them from its transcript.');
        const made = await caption_track_from_transcript(library, target.project, target.durationMs, style);
        if (made === null) fail('This video has no captions and no transcript to make them from. Transcribe it in Vantorix first.');
        return { ...head, style, captions: 'created' };
      }
      let captions: Captions = track !== null ? 'track' : 'none';
      if (track === null && create && (await caption_track_from_transcript(library, target.project, target.durationMs, null)) !== null) captions = 'created';
      const own = target.version.captionStyle;
      const style = merge_caption_style(own !== null && own !== undefined ? normalize_caption_style(own) : (track?.style ?? null), changes);
      await library.updateVersion(target.project.id, target.version.id, { captionStyle: style });
      return { ...head, style, captions };
    },

    applyFormatPreset: async (args) => {
      const preset = args.preset;
      if (typeof preset !== 'string' || !(FORMAT_PRESET_IDS as readonly string[]).includes(preset)) fail(`preset must be one of: ${FORMAT_PRESET_IDS.join(', ')}`);
      if (args.captions !== undefined && args.captions !== null && !(ANIMATED_CAPTION_PRESETS as readonly unknown[]).includes(args.captions)) {
        fail(`captions must be one of: ${ANIMATED_CAPTION_PRESETS.join(', ')}`);
      }
      if (version_argument(args.versionId) !== null) fail('A format preset always starts from Main; omit versionId.');
      try {
        const target = await open_main(args.videoId);
        const made = await caption_track_from_transcript(library, target.project, target.durationMs, null);
        const title = typeof args.title === 'string' ? args.title.replace(CONTROL, ' ') : null;
        const format = format_transform(
          structuredClone(target.editState),
          preset as FormatPresetId,
          typeof args.captions === 'string' ? args.captions : null,
          title,
          made?.track.style ?? null,
          (prefix) => library.makeId(prefix),
        );
        const captions: Captions = made === null ? 'none' : made.created ? 'created' : 'track';
        const version = await create_version(target, format.editState, args.name, FORMAT_PRESETS[preset as FormatPresetId].versionName, format.captionStyle);
        return {
          videoId: target.project.id,
          versionId: version.id,
          name: version.name,
          captions,
          preset,
          captionStyle: format.captionStyle,
          ...(made === null ? { note: NO_CAPTIONS_NOTE } : {}),
        };
      } catch (error) {
        if (error instanceof McpEditError) throw error;
        throw new Error(error instanceof Error && error.message !== '' ? error.message : 'The format preset could not be applied.');
      }
    },

    templateSave: async (args) => {
      const name = typeof args.name === 'string' ? Array.from(args.name.trim()).slice(0, 80).join('') : '';
      if (name === '') fail('name is required');
      const target = await open_project_for_agent(library, args.videoId, args.versionId);
      const own = target.version?.captionStyle;
      const trackStyle = own !== null && own !== undefined ? null : ((await read_caption_track(library, target.project, target.durationMs))?.style ?? null);
      const style = own !== null && own !== undefined ? normalize_caption_style(own) : trackStyle;
      const look: TemplateLook = capture_look(target.editState, style);
      const saved = await templates('templateSave', { name, look });
      const templateId = is_record(saved) ? saved.templateId : saved;
      const fields = version_fields(target);
      return { templateId, name, summary: look_summary(look), look, from: { videoId: target.project.id, versionId: fields.versionId, versionName: fields.versionName } };
    },

    templateList: async () => {
      const reply = await templates('templateList', {});
      const entries = Array.isArray(reply) ? reply : [];
      // One template whose look cannot be read does not hide the others.
      return { templates: entries.flatMap((entry) => read_template_entry(entry) ?? []) };
    },

    templateApply: async (args) => {
      const templateId = typeof args.templateId === 'string' ? args.templateId.trim() : '';
      if (templateId === '') fail('templateId is required');
      const found = await templates('templateGet', { templateId });
      if (found === null || found === undefined) fail(`Template not found: ${templateId}. template_list lists the templates you can use.`);
      const view = template_view(found);
      const target = await open_main(args.videoId);
      const applied = apply_look(structuredClone(target.editState), view.look);
      let captions: Captions = 'none';
      if (applied.captionStyle !== undefined) {
        const made = await caption_track_from_transcript(library, target.project, target.durationMs, null);
        captions = made === null ? 'none' : made.created ? 'created' : 'track';
      }
      const fallback = typeof view.name === 'string' && view.name.trim() !== '' ? view.name : 'Template';
      const version = await create_version(target, applied.editState, args.name, fallback, applied.captionStyle ?? null);
      return { videoId: target.project.id, versionId: version.id, name: version.name, captions, templateId };
    },
  };
}
