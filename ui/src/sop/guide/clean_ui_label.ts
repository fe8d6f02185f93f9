export * from '../../common/guide/clean_ui_label';
