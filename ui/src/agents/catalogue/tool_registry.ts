import { type TokenPermissions, tool_allowed, TOOL_PERMISSIONS } from '../tool_permissions';
import type { ToolDefinition, ToolRecord } from './tool_record';

/** The tools of one moment: what a token is shown, and the tool of a name. */
export interface ToolRegistry<Backend = unknown> {
  /** The tools the permissions allow, in catalogue order; "edit" or another access text stand for every area. */
  definitions(permissions: TokenPermissions): ToolDefinition[];
  find(name: string): ToolRecord<Backend> | null;
}

export function create_tool_registry<Backend>(records: readonly ToolRecord<Backend>[], table = TOOL_PERMISSIONS): ToolRegistry<Backend> {
  const by_name = new Map(records.map((record) => [record.name, record]));
  return {
    definitions: (permissions) =>
      records
        .filter((record) => tool_allowed(permissions, record.name, table))
        .map(({ name, title, description, inputSchema, annotations }) => ({ name, title, description, inputSchema, annotations })),
    find: (name) => by_name.get(name) ?? null,
  };
}
